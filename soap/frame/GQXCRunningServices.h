#pragma once

#include <vector>

#include "base/container/GTable.h"
#include "base/thread/GCriticalSection.h"
#include "soap/frame/GQXCRunningServicesObserver.h"

namespace GQXCSoap {
struct GQXCgSoapRunningServicesDictEntry;
}
using GQXCRunningServicesWire = std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry>;

// The table of the SOAP services running at the moment, keyed by service name and instance id.
// The watchdog keeps the master copy and pushes it after every change; every other process
// replaces its replica with each push. Observers (not owned) learn of every change in the order
// they were added. Changes come from the main thread or under the process lock; the look-ups may
// also come from other threads (a proxy made for a log line on a server thread), so the entries
// have a lock of their own, never held while observers are told.
class GQXCRunningServices {
 public:
  GQXCRunningServices() = default;
  GQXCRunningServices(const GQXCRunningServices&) = delete;
  GQXCRunningServices& operator=(const GQXCRunningServices&) = delete;
  ~GQXCRunningServices();

  void AddObserver(GQXCRunningServicesObserver* observer);
  // An observer that goes away before the table leaves it first.
  void RemoveObserver(GQXCRunningServicesObserver* observer);

  // Copies the entry into service and answers true when the key is present; else false and the
  // out value stays as it was.
  bool Find(const GBuffer& serviceName, const GBuffer& instanceID, GQXCRunningService& service) const;
  bool Contains(const GBuffer& serviceName, const GBuffer& instanceID) const;
  // Appends the instance id of every entry of the service, in table order, to what ids holds.
  void GetInstanceIDs(const GBuffer& serviceName, GTable<GBuffer>& ids) const;
  const GQXCRunningServicesMap& GetServices() const { return mServices; }
  // For the debug dumps.
  int GetObserverCount() const { return mObservers.Count(); }

  // Inserts or replaces, then tells every observer ServiceIsRunning and RunningServicesChanged,
  // also when nothing changed.
  void Set(const GBuffer& serviceName, const GBuffer& instanceID, const GQXCRunningService& service);
  // Erases the entry if present, then tells every observer ServiceIsNotRunning and
  // RunningServicesChanged, also when there was no such entry.
  void Remove(const GBuffer& serviceName, const GBuffer& instanceID);
  // Erases every entry of the process, telling ServiceIsNotRunning for each, then
  // RunningServicesChanged once when anything was erased. Answers whether anything was.
  bool RemoveServicesOfProcess(int processID);

  // Takes the pushed table from its wire form (Apply).
  void Update(const GQXCRunningServicesWire& services);
  // Replaces the table and reports the difference: a key that is gone or whose process id
  // changed is not running, a key that is new or whose process id changed is running; then
  // RunningServicesChanged once. A new port or address alone is only a change of the table.
  void Apply(const GQXCRunningServicesMap& services);

  // The wire form of a table, one record per entry in table order.
  static void RunningServicesToSoap(const GQXCRunningServicesMap& services, GQXCRunningServicesWire& wire);
  // A table from its wire form; a later record of the same key replaces an earlier one.
  static void SoapToRunningServices(const GQXCRunningServicesWire& wire, GQXCRunningServicesMap& services);

 private:
  void TellRunning(const GQXCServiceKey& key);
  void TellNotRunning(const GQXCServiceKey& key);
  void TellChanged();

  GTable<GQXCRunningServicesObserver*> mObservers;
  mutable GCriticalSection mLock;
  GQXCRunningServicesMap mServices;
};
