/*
 * Builds the wire form of engine data and sends it to the cleaner or to the running monitors. A
 * sender first finds out whether there is a peer to call, converts its arguments, and hands
 * GQXECallPeer a callable that fetches the proxy and makes the call. The callable asks for the
 * proxy manager again and holds its data by value or shared pointer, so it depends on no local of
 * the sender. The monitor sender logs failures through CheckProxyCall; the two cleaner senders
 * only trace them.
 */
#include "engine/GQXESoapCalls.h"

#include <memory>

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/holder/GAutoPtr.h"
#include "base/locale/GLocalization.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCHotFolderStatus.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "engine/GQXEOutbox.h"
#include "soap/convert/GQXCFolderConverters.h"
#include "soap/convert/GQXCHotFolderConverters.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXMUProxy.h"

namespace {

constexpr int32_t kMsgFailed = 40331000;
constexpr int32_t kMsgSendingHotFolders = 40331200;

// A missing proxy manager counts as not running, since no call could be made without one. The
// answer can be out of date once the call is made, which is why the callables test the manager
// again.
bool IsCleanerRunning() {
  GQXCRunningServices* services = GetRunningServices();
  return services != nullptr && GetProxyManager() != nullptr &&
         services->Contains(GBuffer(GQXCServiceNames::kCleaner), GBuffer());
}

}  // namespace

// The replacement works on UTF-8 bytes, where a line feed or carriage return is never part of a
// longer character. Each byte is replaced by itself, so a CR LF pair becomes two blanks and the
// length stays the same.
GString GQXESoapCalls::FaultOnOneLine(soap* proxy) {
  const GBuffer bytes = GQXCSoapText::FaultText(proxy).ToUTF8();
  std::string line(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return GString::FromUTF8(line.data(), static_cast<int>(line.size()));
}

// The call has already been made when this runs. The fault is read from the proxy, so it has to be
// the same proxy that returned the result, and still alive.
bool GQXESoapCalls::CheckProxyCall(soap* proxy, int32_t messageID, int result) {
  if (result == SOAP_OK) return true;
  const GString fault = FaultOnOneLine(proxy);
  GQXCDebugStream::Get() << "Failed: " << fault << std::endl;
  GQXCDataString message(kMsgFailed);
  message.AddStringID(messageID);
  message.AddString(fault);
  GQXCLogSupport::Log(message);
  return false;
}

bool GQXESoapCalls::SendLanguageToCleaner() {
  GQXCDebugStream::Get() << "GQXESoapCalls::SendLanguageToCleaner" << std::endl;
  if (!IsCleanerRunning()) return false;
  GString code;
  GLocalization::GetCurrentLanguageCode(code);
  const std::string wire = GQXCSoapText::FromString(code);
  return GQXECallPeer(GQXEServicePeer(GQXCServiceNames::kCleaner), "GQXESoapCalls::SendLanguageToCleaner", [wire] {
    GQXCProxyManager* proxies = GetProxyManager();
    if (proxies == nullptr) return false;
    GAutoPtr<GQXCLProxy> proxy = proxies->GetCleanerProxy();
    int unused = 0;
    if (proxy->ChangeLanguage(wire, unused) == SOAP_OK) return true;
    GQXCDebugStream::Get() << "GQXESoapCalls::SendLanguageToCleaner failed: " << GQXCSoapText::FaultText(proxy.Get())
                           << std::endl;
    return false;
  });
}

bool GQXESoapCalls::SendSetHotFoldersToCleaner(const GTable<GQXCHotFolderStatus>& statuses) {
  GQXCDebugStream::Get() << "GQXESoapCalls::SendSetHotFoldersToCleaner" << std::endl;
  if (!IsCleanerRunning()) return false;
  // Shared, so that copies of the callable share one table and it lives as long as the last of
  // them.
  auto wire = std::make_shared<std::vector<GQXCSoap::GQXCgSoapHotFolderStatus>>();
  ToHotFolderStatusVector(statuses, *wire);
  return GQXECallPeer(GQXEServicePeer(GQXCServiceNames::kCleaner), "GQXESoapCalls::SendSetHotFoldersToCleaner", [wire] {
    GQXCProxyManager* proxies = GetProxyManager();
    if (proxies == nullptr) return false;
    GAutoPtr<GQXCLProxy> proxy = proxies->GetCleanerProxy();
    int unused = 0;
    if (proxy->SetHotFolders(*wire, unused) == SOAP_OK) return true;
    GQXCDebugStream::Get() << "GQXESoapCalls::SendSetHotFoldersToCleaner failed: "
                           << GQXCSoapText::FaultText(proxy.Get()) << std::endl;
    return false;
  });
}

bool GQXESoapCalls::SendHotFoldersToMonitors(const GTable<GQXCDataExtended>& definitions, const GTable<GString>& ids) {
  GQXCRunningServices* services = GetRunningServices();
  GQXCProxyManager* proxies = GetProxyManager();
  // Having no service table or proxy manager counts as having no monitor, hence true. The cleaner
  // senders answer false in that position.
  if (services == nullptr || proxies == nullptr) return true;
  GTable<GBuffer> monitors;
  services->GetInstanceIDs(GBuffer(GQXCServiceNames::kMonitor), monitors);
  if (monitors.Count() == 0) return true;
  auto wire = std::make_shared<std::vector<GQXCSoap::GQXCgSoapDataExtendedDictEntry>>();
  // Definitions and ids are paired by position and the surplus of the longer table is left out: 3
  // definitions with 2 ids give 2 entries.
  for (int i = 0; i < definitions.Count() && i < ids.Count(); ++i) {
    GQXCSoap::GQXCgSoapDataExtendedDictEntry entry;
    entry.mKey = GQXCSoapText::FromString(ids[i]);
    DataExtendedToSoap(definitions[i], entry.mValue);
    wire->push_back(entry);
  }
  bool all = true;
  for (int i = 0; i < monitors.Count(); ++i) {
    const GBuffer monitor = monitors[i];
    // The callable gets its own copy of the instance id, while the wire vector, built once, serves
    // every monitor.
    auto each = [wire, monitor] {
      GQXCProxyManager* proxies = GetProxyManager();
      if (proxies == nullptr) return false;
      GAutoPtr<GQXMUProxy> proxy = proxies->GetMonitorProxy(monitor);
      int unused = 0;
      return CheckProxyCall(proxy.Get(), kMsgSendingHotFolders, proxy->UpdateHotFolders(*wire, unused));
    };
    // A failure is remembered but does not end the loop. If the second of three monitors fails,
    // the third is still called and the result is false.
    if (!GQXECallPeer(GQXEMonitorPeer(monitor), std::string(), each)) all = false;
  }
  return all;
}

void GQXESoapCalls::ToJobFolderDataVector(const GTable<JobFolderData>& folders,
                                          std::vector<GQXCSoap::GQXCgSoapJobFolderData>& out) {
  // Emptied first, so a vector used before ends up with this table's folders only, in the table's
  // order.
  out.clear();
  for (int i = 0; i < folders.Count(); ++i) {
    GQXCSoap::GQXCgSoapJobFolderData wire;
    JobFolderDataToSoap(folders[i], wire);
    out.push_back(wire);
  }
}

void GQXESoapCalls::ToHotFolderStatusVector(const GTable<GQXCHotFolderStatus>& statuses,
                                            std::vector<GQXCSoap::GQXCgSoapHotFolderStatus>& out) {
  // An empty table gives an empty vector, which SendSetHotFoldersToCleaner sends like any other.
  out.clear();
  for (int i = 0; i < statuses.Count(); ++i) {
    GQXCSoap::GQXCgSoapHotFolderStatus wire;
    HotFolderStatusToSoap(statuses[i], wire);
    out.push_back(wire);
  }
}
