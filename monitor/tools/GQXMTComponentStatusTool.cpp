/*
 * Turns the watchdog's reports into counts of running components, a status with the processes it
 * concerns, and events for the observers. ServiceAdded and ServiceRemoved keep the counts and
 * notify only on the first and last instance; WatchdogStatusChanged replaces the status and can
 * clear the counts. The logger's presence also starts and stops the repeater subscription through
 * which Receive sends backed-up log events one at a time.
 */
#include "monitor/tools/GQXMTComponentStatusTool.h"

#include <cstring>

#include "base/encoding/GEncoding.h"
#include "base/locale/GLocalization.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/log/GQXCLogSupport.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

// Indexed by Component, so the order must match that enum; ComponentOf returns the position found
// here, and events and display name ids are computed from it.
const char* const kServiceNames[GQXMTComponentStatusTool::eComponentCount] = {
    "WatchDog",          "Engine",              "Cleaner", "FolderInputMonitor", "JobManager",
    "LibProcessManager", "LibProcessScheduler", "Monitor", "LibProcessor",       "Logger"};
constexpr int kFirstDisplayName = 40720400;
constexpr int kIsText = 41000208;
constexpr int kAreText = 41000209;
constexpr int kFirstStatusText = 41000201;
constexpr int kGivenUpHint = 41000207;

void Line(const char* text, const GString& tail) {
  GString line(text);
  line += tail;
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

}  // namespace

// The watchdog itself is the reported process until the first push, so the starting line has a
// name to show.
GQXMTComponentStatusTool::GQXMTComponentStatusTool() : mStatus(eStarting), mDraining(false) {
  mReported.Append(kFirstDisplayName);
}

GQXMTComponentStatusTool::~GQXMTComponentStatusTool() { SetDraining(false); }

int GQXMTComponentStatusTool::ComponentOf(const GBuffer& serviceName) {
  for (int component = 0; component < eComponentCount; ++component) {
    const size_t length = std::strlen(kServiceNames[component]);
    // Equal lengths are required first, so that memcmp stays inside both buffers and a longer name
    // with the same beginning does not match.
    if (static_cast<size_t>(serviceName.Length()) == length &&
        std::memcmp(serviceName.CStr(), kServiceNames[component], length) == 0)
      return component;
  }
  return -1;
}

int GQXMTComponentStatusTool::DisplayNameID(int component) { return kFirstDisplayName + component; }

int GQXMTComponentStatusTool::GetRunningCount(int component) const {
  int count = 0;
  mRunning.Lookup(component, count);
  return count;
}

int GQXMTComponentStatusTool::GetWatchdogStatus(GTable<GString>& names) const {
  for (int id : mReported) names.Append(GGetString(id));
  return mStatus;
}

void GQXMTComponentStatusTool::GetStatusText(GString& text) const {
  text.Clear();
  if (mStatus < eOK || mStatus > eWaiting) return;
  GTable<GString> names;
  GetWatchdogStatus(names);
  GString joined;
  for (int i = 0; i < names.Count(); ++i) {
    if (i > 0) joined += GString(", ");
    joined += names[i];
  }
  // The texts lie in status order: eWaiting, 4, gives 41000205.
  text = GGetString(kFirstStatusText + mStatus);
  text.Format(joined, GGetString(names.Count() == 1 ? kIsText : kAreText));
  // The watchdog reports processes in error only once it has given up on them: the line says how
  // they run again.
  if (mStatus == eInternalError) {
    GString hint = GGetString(kGivenUpHint);
    hint.Format(joined);
    text += GString(". ");
    text += hint;
  }
}

void GQXMTComponentStatusTool::ServiceAdded(const GBuffer& serviceName, const GBuffer& instanceID) {
  Line("GQXMTComponentStatusTool: new ", GString(serviceName, GEncoding::GetASCII()));
  const int component = ComponentOf(serviceName);
  if (component < 0) return;
  if (int* count = mRunning.Find(component)) {
    // A second entry with an instance id is another processor or another user's monitor; one
    // without is the same service again.
    if (instanceID.Length() > 0) ++*count;
    return;
  }
  // The count is stored before the observers are notified, so IsComponentRunning already answers
  // true when they ask.
  mRunning.Insert(component, 1);
  if (component == eLogger) SetDraining(true);
  Notify(eComponentUpEvent + component);
}

void GQXMTComponentStatusTool::ServiceRemoved(const GBuffer& serviceName, const GBuffer&) {
  Line("GQXMTComponentStatusTool: remove ", GString(serviceName, GEncoding::GetASCII()));
  const int component = ComponentOf(serviceName);
  if (component < 0) return;
  int* count = mRunning.Find(component);
  if (count == nullptr) return;
  // Three processors with instance ids count 3; two removals leave 1, and the third sends event 29
  // (21 + 8).
  if (*count > 1) {
    --*count;
    return;
  }
  mRunning.Remove(component);
  if (component == eLogger) SetDraining(false);
  Notify(eComponentDownEvent + component);
}

void GQXMTComponentStatusTool::WatchdogStatusChanged(int status, bool waitingFor, const GTable<int>& processNameIDs) {
  // Copied before the switch because case 1 decides by the new list: an empty one means OK,
  // otherwise waitingFor separates recovering from error.
  mReported.CopyFrom(processNameIDs);
  const char* name = "<unknown>";
  switch (status) {
    case 0:
      mStatus = eStarting;
      name = "starting";
      break;
    case 1:
      if (mReported.Count() > 0) {
        mStatus = waitingFor ? eRecovering : eInternalError;
        name = waitingFor ? "Recovering" : "InternalError";
      } else {
        mStatus = eOK;
        name = "OK";
      }
      break;
    case 2:
    case 3:
      mStatus = eWaiting;
      name = "waiting";
      break;
    case 4:
      mStatus = eWatchdogGone;
      name = "WatchdogGone";
      mReported.RemoveAll();
      mReported.Append(kFirstDisplayName);
      // Every component's next appearance is a new one, so the views register again.
      mRunning.RemoveAll();
      // The cleared table no longer holds the logger, so draining stops too. No down events are
      // sent for the dropped components, only the status event below.
      SetDraining(false);
      break;
    default:
      break;
  }
  Line("GQXMTComponentStatusTool: WatchdogStatusChanged ", GString(name));
  Notify(eStatusEvent);
}

void GQXMTComponentStatusTool::Receive(int number, GEmptyMessage&) {
  if (number != kRepeaterSignal) return;
  // A false answer ends the draining, which resumes only when the logger next appears as a first
  // instance.
  if (!IsComponentRunning(eLogger) || !GQXCLogSupport::LogOneBackupEvent()) SetDraining(false);
}

void GQXMTComponentStatusTool::SetDraining(bool on) {
  // Keeps at most one subscription: repeated calls with the same value do nothing.
  if (on == mDraining) return;
  if (on)
    Subscribe(kRepeaterSignal);
  else
    Unsubscribe(kRepeaterSignal);
  mDraining = on;
}
