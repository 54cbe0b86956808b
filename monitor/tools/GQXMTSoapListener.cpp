/*
 * Splits the locator's questions between two locators: those about the monitor's own listen place
 * are answered from the preferences, the rest go to the watchdog's locator. Prepare copies the
 * listen place into members, and GetPossibleListenLocations hands out only those copies, so the
 * starting service never touches the preferences. The way back is a queued request:
 * SetListenLocation enqueues RecordListenLocation for the main thread and tells the watchdog
 * directly.
 */
#include "monitor/tools/GQXMTSoapListener.h"

#include "base/string/GBuffer.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCBoundRequest.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCPrefsServiceLocator.h"
#include "soap/frame/GQXCSoapServiceLocator.h"

namespace {

constexpr const char kMonitor[] = "Monitor";
constexpr const char kLoopback[] = "127.0.0.1";
constexpr const char kMonitorRange[] = "50100-50199";

bool IsMonitor(const GBuffer& serviceName) { return serviceName == GBuffer(kMonitor); }

}  // namespace

GQXMTSoapListener::GQXMTSoapListener(GPrefsStore* settings, GPrefsStore* session, int watchdogPort)
    : mLocal(new GQXCPrefsServiceLocator(settings, session)),
      mWatchdog(new GQXCSoapServiceLocator(GBuffer("WatchDog"), GString(kLoopback), watchdogPort)),
      mPort(-1) {
  // The range has to be offered before Prepare runs, because Prepare reads back what mLocal knows
  // for the monitor.
  mLocal->AddPossibleListenLocation(GBuffer(kMonitor), GBuffer(), GString(kLoopback),
                                    GRangeList(GString(kMonitorRange)));
  Prepare();
}

// Defined here, where both locator classes are complete. The header only declares them, and
// unique_ptr needs the full types to delete them.
GQXMTSoapListener::~GQXMTSoapListener() = default;

// Clears the old answer first so that nothing of it survives a new reading. It writes the members
// without a lock, so no start may be reading them: StartServer joins the earlier threads before it
// calls this.
void GQXMTSoapListener::Prepare() {
  mAddress.Clear();
  mRange.Clear();
  mPort = -1;
  mLocal->GetPossibleListenLocations(GBuffer(kMonitor), GBuffer(), mAddress, mPort, mRange);
}

void GQXMTSoapListener::GetPossibleListenLocations(const GBuffer& serviceName, const GBuffer& instanceID,
                                                   GString& ipAddress, int& port, GRangeList& portRange) {
  if (!IsMonitor(serviceName)) {
    mWatchdog->GetPossibleListenLocations(serviceName, instanceID, ipAddress, port, portRange);
    return;
  }
  ipAddress = mAddress;
  port = mPort;
  portRange = mRange;
}

void GQXMTSoapListener::SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                          const GString& ipAddress, int port, int processID) {
  // Without a queue the place is not recorded, but the watchdog is still told. The queued request
  // calls back into this object, so the locator must still exist when it runs.
  if (GQXCActivationQueue* queue = GetActivationQueue()) {
    GQXCOwnedPtr record = MakeMemberCallRequestWithArgument(this, &GQXMTSoapListener::RecordListenLocation,
                                                            serviceName, instanceID, ipAddress, port);
    queue->Enqueue(record);
  }
  mWatchdog->SetListenLocation(serviceName, instanceID, ipAddress, port, processID);
}

void GQXMTSoapListener::RecordListenLocation(const GBuffer& serviceName, const GBuffer& instanceID,
                                             const GString& ipAddress, int port) {
  // The monitor's place is one per user's preference folder, kept without the instance id.
  mLocal->SetListenLocation(serviceName, IsMonitor(serviceName) ? GBuffer() : instanceID, ipAddress, port, 0);
}

void GQXMTSoapListener::GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                                           int& port) {
  mWatchdog->GetConnectLocation(serviceName, instanceID, ipAddress, port);
}

void GQXMTSoapListener::ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port) {
  mWatchdog->ServiceStarted(serviceName, instanceID, port);
}

void GQXMTSoapListener::ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID) {
  mWatchdog->ServiceStopped(serviceName, instanceID);
}
