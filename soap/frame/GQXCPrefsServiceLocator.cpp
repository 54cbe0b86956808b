/*
 * Turns a service name and instance id into text keys of one preference group and reads or writes
 * the matching values. Configured listen places and proxy routes come from the settings store,
 * while places reported by services go to the session store. What SetListenLocation records there
 * is what GetPossibleListenLocations later offers as the previous port and what GetConnectLocation
 * answers when no proxy is configured. All keys pass through MakeKey, so writers and readers agree
 * on the spelling.
 */
#include "soap/frame/GQXCPrefsServiceLocator.h"

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/holder/GRangeList.h"
#include "base/prefs/GPrefsStore.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

const char GQXCPrefsServiceLocator::kGroup[] = "ServiceLocations";

namespace {

const char kIPAddress[] = " IPAddress";
const char kPortRange[] = " PortRange";
const char kPortNumber[] = " PortNumber";
// The trailing blank is part of the stored key. With an instance id MakeKey adds its own blank, so
// service "A" and instance "2" give "A IPAddressProxy  2" with two blanks; trimming it would miss
// values already stored.
const char kIPAddressProxy[] = " IPAddressProxy ";
const char kPortNumberProxy[] = " PortNumberProxy ";

const GBuffer& Group() {
  static const GBuffer group(GQXCPrefsServiceLocator::kGroup);
  return group;
}

// A missing store reads as empty text, which lets the getters work with either pointer null.
GString Read(GPrefsStore* store, const GBuffer& key) {
  return store != nullptr ? store->GetValue(Group(), key) : GString();
}

// Ports are stored as decimal text; a missing value is port 0.
int ReadPort(GPrefsStore* store, const GBuffer& key) {
  const GString text = Read(store, key);
  return text.IsEmpty() ? 0 : text.ToInt();
}

}  // namespace

GQXCPrefsServiceLocator::GQXCPrefsServiceLocator(GPrefsStore* settings, GPrefsStore* session)
    : mSettings(settings), mSession(session) {}

GQXCPrefsServiceLocator::~GQXCPrefsServiceLocator() = default;

GBuffer GQXCPrefsServiceLocator::MakeKey(const GBuffer& serviceName, const char* part, const GBuffer& instanceID) {
  GBuffer key(serviceName);
  key += part;
  if (!instanceID.IsEmpty()) {
    key += " ";
    key += instanceID;
  }
  return key;
}

void GQXCPrefsServiceLocator::AddPossibleListenLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                                        const GString& ipAddress, const GRangeList& portRange) {
  if (mSettings == nullptr) return;
  const GBuffer addressKey = MakeKey(serviceName, kIPAddress, instanceID);
  if (Read(mSettings, addressKey).IsEmpty()) mSettings->SetValue(Group(), addressKey, ipAddress);
  const GBuffer rangeKey = MakeKey(serviceName, kPortRange, instanceID);
  if (Read(mSettings, rangeKey).IsEmpty()) {
    GString text;
    portRange.Format(text);
    mSettings->SetValue(Group(), rangeKey, text);
  }
}

void GQXCPrefsServiceLocator::GetPossibleListenLocations(const GBuffer& serviceName, const GBuffer& instanceID,
                                                         GString& ipAddress, int& port, GRangeList& portRange) {
  ipAddress = Read(mSettings, MakeKey(serviceName, kIPAddress, instanceID));
  // The previous port is looked up for this exact instance only; the fallback to the bare service
  // name below covers just the address and the range.
  port = ReadPort(mSession, MakeKey(serviceName, kPortNumber, instanceID));
  GString range = Read(mSettings, MakeKey(serviceName, kPortRange, instanceID));
  // Each value falls back separately: an instance with its own address but no range keeps that
  // address and takes the service's range.
  if (!instanceID.IsEmpty()) {
    const GBuffer none;
    if (ipAddress.IsEmpty()) ipAddress = Read(mSettings, MakeKey(serviceName, kIPAddress, none));
    if (range.IsEmpty()) range = Read(mSettings, MakeKey(serviceName, kPortRange, none));
  }
  portRange.Clear();
  portRange.Parse(range);
}

void GQXCPrefsServiceLocator::SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                                const GString& ipAddress, int port, int) {
  if (mSession == nullptr) return;
  // This is the same key under which the settings store holds the configured address, so the two
  // stores must be distinct or a report would replace the setting.
  mSession->SetValue(Group(), MakeKey(serviceName, kIPAddress, instanceID), ipAddress);
  mSession->SetValue(Group(), MakeKey(serviceName, kPortNumber, instanceID), GString(port));
  // The session file only lets the next start take the same port again, and the place stays in
  // the store for the next flush: a disk too full to take it must not refuse the registration,
  // or a process restarted while the disk is full would run with no peer knowing where.
  try {
    mSession->Flush();
  } catch (const GException& exception) {
    GQXCDebugStream::Get() << "GQXCPrefsServiceLocator: the place of " << serviceName
                           << " could not be saved: " << exception << std::endl;
  }
}

bool GQXCPrefsServiceLocator::GetProxyLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                               GString& ipAddress, int& port) const {
  ipAddress = Read(mSettings, MakeKey(serviceName, kIPAddressProxy, instanceID));
  port = ReadPort(mSettings, MakeKey(serviceName, kPortNumberProxy, instanceID));
  if (!ipAddress.IsEmpty() && port != 0) return true;
  // A half-set pair, such as an address without a port, is wiped so that the caller never sees
  // part of a route.
  ipAddress = GString();
  port = 0;
  return false;
}

void GQXCPrefsServiceLocator::GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                                 GString& ipAddress, int& port) {
  if (!GetProxyLocation(serviceName, instanceID, ipAddress, port)) {
    ipAddress = Read(mSession, MakeKey(serviceName, kIPAddress, instanceID));
    port = ReadPort(mSession, MakeKey(serviceName, kPortNumber, instanceID));
  }
}
