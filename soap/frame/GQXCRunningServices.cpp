/*
 * Holds the table of running services, keyed by service name and instance id, and tells registered
 * observers how it changes. Each change edits or replaces the table under mLock and calls the
 * observers only after that lock is released. Set, Remove and RemoveServicesOfProcess change
 * entries in place, while Update turns a wire list into a table and hands it to Apply, which
 * replaces everything and reports the differences. Observers hear about the single services first
 * and then get the table as a whole.
 */
#include "soap/frame/GQXCRunningServices.h"

#include "GQXCSoapH.h"
#include "base/encoding/GEncoding.h"
#include "base/thread/GCriticalSectionLock.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCSoapText.h"

namespace {

void TraceChange(const char* what, const GQXCServiceKey& key) {
  GString line(what);
  line += GString(key.GetServiceName(), GEncoding::GetASCII());
  line += GString(" - ");
  line += GString(key.GetInstanceID(), GEncoding::GetASCII());
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

// Present in the other map with the same process id.
bool SameProcess(const GQXCRunningServicesMap& map, const GQXCServiceKey& key, const GQXCRunningService& service) {
  const GQXCRunningService* other = map.Find(key);
  return other != nullptr && other->mProcessID == service.mProcessID;
}

}  // namespace

GQXCRunningServices::~GQXCRunningServices() = default;

// The pointer is kept and called on later changes, so the observer must stay alive until it is
// removed.
void GQXCRunningServices::AddObserver(GQXCRunningServicesObserver* observer) { mObservers.Append(observer); }

void GQXCRunningServices::RemoveObserver(GQXCRunningServicesObserver* observer) { mObservers.Remove(observer); }

bool GQXCRunningServices::Find(const GBuffer& serviceName, const GBuffer& instanceID,
                               GQXCRunningService& service) const {
  GCriticalSectionLock hold(mLock);
  return mServices.Lookup(GQXCServiceKey(serviceName, instanceID), service);
}

bool GQXCRunningServices::Contains(const GBuffer& serviceName, const GBuffer& instanceID) const {
  GCriticalSectionLock hold(mLock);
  return mServices.Contains(GQXCServiceKey(serviceName, instanceID));
}

void GQXCRunningServices::GetInstanceIDs(const GBuffer& serviceName, GTable<GBuffer>& ids) const {
  GCriticalSectionLock hold(mLock);
  GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(mServices);
  while (it.Next()) {
    // Matches are appended to what ids already holds; the caller passes an empty table to get only
    // this service's instances.
    if (GBufferEqual(it.Key().GetServiceName(), serviceName)) ids.Append(it.Key().GetInstanceID());
  }
}

void GQXCRunningServices::Set(const GBuffer& serviceName, const GBuffer& instanceID,
                              const GQXCRunningService& service) {
  {
    GCriticalSectionLock hold(mLock);
    mServices.Insert(GQXCServiceKey(serviceName, instanceID), service);
  }
  // Each observer gets both calls before the next one gets its first, and gets them even when the
  // entry was already there with the same values.
  for (int i = 0; i < mObservers.Count(); ++i) {
    mObservers[i]->ServiceIsRunning(serviceName, instanceID);
    mObservers[i]->RunningServicesChanged(mServices);
  }
}

void GQXCRunningServices::Remove(const GBuffer& serviceName, const GBuffer& instanceID) {
  {
    GCriticalSectionLock hold(mLock);
    mServices.Remove(GQXCServiceKey(serviceName, instanceID));
  }
  // The observers are told even when the key was not in the table.
  for (int i = 0; i < mObservers.Count(); ++i) {
    mObservers[i]->ServiceIsNotRunning(serviceName, instanceID);
    mObservers[i]->RunningServicesChanged(mServices);
  }
}

bool GQXCRunningServices::RemoveServicesOfProcess(int processID) {
  // The keys are collected first, so the table is not changed under the iterator, and they are
  // still at hand for the observers once the lock is released.
  GTable<GQXCServiceKey> erased;
  {
    GCriticalSectionLock hold(mLock);
    GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(mServices);
    while (it.Next()) {
      if (it.Value().mProcessID == processID) erased.Append(it.Key());
    }
    for (const GQXCServiceKey& key : erased) mServices.Remove(key);
  }
  for (const GQXCServiceKey& key : erased) TellNotRunning(key);
  // One call covers the whole batch: three services of an ended process give three calls of
  // ServiceIsNotRunning and then one of RunningServicesChanged to each observer. When nothing
  // matched, no observer is called.
  if (erased.Count() != 0) TellChanged();
  return erased.Count() != 0;
}

void GQXCRunningServices::Update(const GQXCRunningServicesWire& services) {
  // The conversion fills a local table, so mLock is not held while the wire list is read.
  GQXCRunningServicesMap map;
  SoapToRunningServices(services, map);
  Apply(map);
}

void GQXCRunningServices::Apply(const GQXCRunningServicesMap& services) {
  GQXCRunningServicesMap old;
  {
    GCriticalSectionLock hold(mLock);
    old = mServices;
    mServices = services;
  }
  {
    GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(old);
    while (it.Next()) {
      // A service counts as unchanged only while its process id stays the same. One that moves
      // from process 10 to 12 is reported here as not running and by the next loop as running, so
      // observers end with the right state. A new port or address under the same process id shows
      // only in the closing RunningServicesChanged.
      if (SameProcess(mServices, it.Key(), it.Value())) continue;
      TraceChange("\t- service is not running: ", it.Key());
      TellNotRunning(it.Key());
    }
  }
  {
    GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(mServices);
    while (it.Next()) {
      if (SameProcess(old, it.Key(), it.Value())) continue;
      TraceChange("\t- service is running: ", it.Key());
      TellRunning(it.Key());
    }
  }
  // Told on every replacement, even when both loops found no difference.
  TellChanged();
}

void GQXCRunningServices::RunningServicesToSoap(const GQXCRunningServicesMap& services, GQXCRunningServicesWire& wire) {
  wire.clear();
  GHashTableIterator<GQXCServiceKey, GQXCRunningService> it(services);
  while (it.Next()) {
    GQXCSoap::GQXCgSoapRunningServicesDictEntry entry;
    entry.mFirst = GQXCSoapText::FromName(it.Key().GetServiceName());
    entry.mSecond = GQXCSoapText::FromName(it.Key().GetInstanceID());
    // The user id is not written to the wire entry.
    entry.mRunningService.mProcessID = it.Value().mProcessID;
    entry.mRunningService.mCurrentPort = it.Value().mCurrentPort;
    entry.mRunningService.mIPAddress = GQXCSoapText::FromString(it.Value().mIPAddress);
    wire.push_back(entry);
  }
}

void GQXCRunningServices::SoapToRunningServices(const GQXCRunningServicesWire& wire, GQXCRunningServicesMap& services) {
  services.RemoveAll();
  for (const GQXCSoap::GQXCgSoapRunningServicesDictEntry& entry : wire) {
    // mUserID keeps its start value of -1, as the wire entry gives none.
    GQXCRunningService service;
    service.mProcessID = entry.mRunningService.mProcessID;
    service.mCurrentPort = entry.mRunningService.mCurrentPort;
    service.mIPAddress = GQXCSoapText::ToString(entry.mRunningService.mIPAddress);
    services.Insert(GQXCServiceKey(GQXCSoapText::ToName(entry.mFirst), GQXCSoapText::ToName(entry.mSecond)), service);
  }
}

void GQXCRunningServices::TellRunning(const GQXCServiceKey& key) {
  for (int i = 0; i < mObservers.Count(); ++i)
    mObservers[i]->ServiceIsRunning(key.GetServiceName(), key.GetInstanceID());
}

void GQXCRunningServices::TellNotRunning(const GQXCServiceKey& key) {
  for (int i = 0; i < mObservers.Count(); ++i)
    mObservers[i]->ServiceIsNotRunning(key.GetServiceName(), key.GetInstanceID());
}

void GQXCRunningServices::TellChanged() {
  for (int i = 0; i < mObservers.Count(); ++i) mObservers[i]->RunningServicesChanged(mServices);
}
