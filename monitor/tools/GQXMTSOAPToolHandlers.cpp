// The callback handlers: what the main thread does, at a tick, with a callback the service queued.
#include "base/time/GDateTime.h"
#include "common/job/GQXCJobData.h"
#include "common/job/GQXCJobStatus.h"
#include "common/job/GQXCLogHistory.h"
#include "common/job/GQXCLogMessage.h"
#include "common/settings/GQXCPreferences.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTPrefsMgrToolBase.h"
#include "monitor/tools/GQXMTProgressMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCRunningServices.h"

namespace {

// Counts and listings are written through WriteAt with this number, while the call and stop lines
// go through plain Write.
constexpr int kCountLevel = 6;
// A batch of up to this many entries is also listed entry by entry. With 5 jobs the log gets the
// count line and five entry lines, with 6 only the count, so a large push does not flood the
// output.
constexpr int kListedAtMost = 5;
constexpr int kWatchdogQuit = 4;

void Line(const char* text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

// The handler's "-- call" and "-- stop" lines around its work.
class Traced {
 public:
  // Keeps only the pointer to the stop text, so that text must outlive the object. The handlers
  // pass string literals, which do. The destructor writes the stop line on every way out, early
  // returns included, and copying is deleted because a copy would write it a second time.
  Traced(const char* call, const char* stop) : mStop(stop) { Line(call); }
  ~Traced() { Line(mStop); }
  Traced(const Traced&) = delete;
  Traced& operator=(const Traced&) = delete;

 private:
  const char* mStop;
};

// The container is looked up anew on each call instead of being kept, so a callback that runs
// before the tools exist or after they are gone finds null and has no effect.
GQXMTTools* Tools() { return GetMonitorTools(); }

GQXMTProgressMgrTool* Progress() { return Tools() != nullptr ? Tools()->mProgressMgrTool : nullptr; }
GQXMTHistoryMgrTool* History() { return Tools() != nullptr ? Tools()->mHistoryMgrTool : nullptr; }
// Can be null even while the container exists: this tool and the preferences tool are made by
// factories, which may not be set or, for the preferences tool, may return null.
GQXMTHotFolderMgrToolBase* HotFolders() { return Tools() != nullptr ? Tools()->mHotFolderMgrTool : nullptr; }
GQXMTPrefsMgrToolBase* Prefs() { return Tools() != nullptr ? Tools()->mPrefsMgrTool : nullptr; }
GQXMTSOAPTool* Soap() { return Tools() != nullptr ? Tools()->mSOAPTool : nullptr; }

}  // namespace

void GQXMTSOAPTool::SoapMethodRemoveHotFolderData(const GTable<GString>& hotFolderIDs) {
  Traced trace("<< GQXMTSOAPTool::SoapMethodRemoveHotFolderData -- call >>",
               "<< GQXMTSOAPTool::SoapMethodRemoveHotFolderData -- stop >>");
  if (GQXMTHotFolderMgrToolBase* tool = HotFolders()) tool->RemoveHotFolderData(hotFolderIDs);
}

void GQXMTSOAPTool::SoapMethodRemoveJobData(const GTable<int>& jobIDs) {
  Traced trace("<< GQXMTSOAPTool::SoapMethodRemoveJobData -- call >>",
               "<< GQXMTSOAPTool::SoapMethodRemoveJobData -- stop >>");
  if (GQXMTProgressMgrTool* tool = Progress()) tool->RemoveJobData(jobIDs);
}

// With areOnlyJobs the table is the whole list and takes the ClearAndUpdateJobs path. Otherwise it
// goes to UpdateJobs as a change to what is there. An empty table is passed on too, since with
// areOnlyJobs it still says that no other jobs exist.
void GQXMTSOAPTool::SoapMethodUpdateJobData(const GQXMTJobTable& jobs, bool areOnlyJobs) {
  Traced trace("<< GQXMTSOAPTool::SoapMethodUpdateJobData -- call >>",
               "<< GQXMTSOAPTool::SoapMethodUpdateJobData -- stop >>");
  GString line(areOnlyJobs ? "  ClearAndUpdateJobs: count = " : "  UpdateJobs: count = ");
  line += GString(static_cast<int>(jobs.size()));
  line += GString("\n");
  GQXCDebugOutput::WriteAt(kCountLevel, line);
  if (jobs.size() <= static_cast<size_t>(kListedAtMost)) {
    for (const auto& job : jobs) {
      GString entry("     ");
      entry += GString(job.first);
      entry += GString(": ");
      entry += job.second.mHotFolderName;
      entry += GString(" (");
      entry += GString(job.second.mProgress);
      entry += GString(")\n");
      GQXCDebugOutput::WriteAt(kCountLevel, entry);
    }
  }
  // The tool is looked up only after the logging, so the count appears in the output even when
  // there is no tool to take the jobs.
  GQXMTProgressMgrTool* tool = Progress();
  if (tool == nullptr) return;
  if (areOnlyJobs)
    tool->ClearAndUpdateJobs(jobs);
  else
    tool->UpdateJobs(jobs);
}

// Carries only the step and progress of jobs, where SoapMethodUpdateJobData carries whole job
// records. The logged index is the place in this batch and the number after it is the job ID.
void GQXMTSOAPTool::SoapMethodUpdateJobStatus(const std::vector<GQXCJobStatus>& statuses) {
  Traced trace("<< GQXMTSOAPTool::SoapMethodUpdateJobStatus -- call >>",
               "<< GQXMTSOAPTool::SoapMethodUpdateJobStatus -- stop >>");
  GString line("  UpdateStatus: count = ");
  line += GString(static_cast<int>(statuses.size()));
  line += GString("\n");
  GQXCDebugOutput::WriteAt(kCountLevel, line);
  if (!statuses.empty() && statuses.size() <= static_cast<size_t>(kListedAtMost)) {
    for (size_t i = 0; i < statuses.size(); ++i) {
      GString entry("     (");
      entry += GString(static_cast<int>(i));
      entry += GString(") ");
      entry += GString(statuses[i].mJobID);
      entry += GString(": ");
      entry += GString(statuses[i].mStep);
      entry += GString(" -> ");
      entry += GString(statuses[i].mProgress, 3);
      entry += GString("\n");
      GQXCDebugOutput::WriteAt(kCountLevel, entry);
    }
  }
  if (GQXMTProgressMgrTool* tool = Progress()) tool->UpdateJobStatus(statuses);
}

// Feeds two places from one table: the hot folder tool gets the folders, and the SOAP tool's
// mPendingFiles gets each folder's count of pending files under its ID. The two lookups are
// independent, so the counts are kept even when no hot folder tool was made.
void GQXMTSOAPTool::SoapMethodUpdateHotFolders(const GQXMTHotFolderTable& hotFolders) {
  Traced trace("<< GQXMTSOAPTool::SoapMethodUpdateHotFolders -- call >>",
               "<< GQXMTSOAPTool::SoapMethodUpdateHotFolders -- stop >>");
  if (GQXMTHotFolderMgrToolBase* tool = HotFolders()) tool->UpdateHotFolders(hotFolders);
  if (GQXMTSOAPTool* soapTool = Soap())
    for (const auto& hotFolder : hotFolders)
      soapTool->mPendingFiles.Insert(hotFolder.first, hotFolder.second.GetNrOfPendingFiles());
}

void GQXMTSOAPTool::UpdateProcessControler(const GString& name) {
  Traced trace("<< GQXMTSOAPTool::UpdateProcessControler -- call >>",
               "<< GQXMTSOAPTool::UpdateProcessControler -- stop >>");
  if (GQXMTHotFolderMgrToolBase* tool = HotFolders()) tool->SetProcessControllerName(name);
}

// Updates the count of a single folder in the same mPendingFiles table that
// SoapMethodUpdateHotFolders fills, without going through the hot folder tool. Both must use the
// same hot folder ID as key.
void GQXMTSOAPTool::SoapMethodUpdatePendingFiles(const GString& hotFolderID, int count) {
  Traced trace("<< GQXMTSOAPTool::SoapMethodUpdatePendingFiles -- call >>",
               "<< GQXMTSOAPTool::SoapMethodUpdatePendingFiles -- stop >>");
  if (GQXMTSOAPTool* soapTool = Soap()) soapTool->mPendingFiles.Insert(hotFolderID, count);
}

void GQXMTSOAPTool::SoapMethodAddLogs(const std::vector<GQXCLogHistory>& entries) {
  Traced trace("<< GQXMTSOAPTool::SoapMethodAddLogs -- call >>", "<< GQXMTSOAPTool::SoapMethodAddLogs -- stop >>");
  // An empty batch never reaches the history tool. The trace object already exists here, so the
  // stop line is still written.
  if (entries.empty()) return;
  if (GQXMTHistoryMgrTool* tool = History()) tool->AddLogs(entries);
}

// Log entries are removed by their 64-bit unique IDs. These are not the int job IDs that
// SoapMethodRemoveJobData takes, and the two must not be mixed.
void GQXMTSOAPTool::SoapMethodRemoveLogData(const GTable<int64_t>& uniqueIDs) {
  Traced trace("<< GQXMTSOAPTool::SoapMethodRemoveLogData -- call >>",
               "<< GQXMTSOAPTool::SoapMethodRemoveLogData -- stop >>");
  if (GQXMTHistoryMgrTool* tool = History()) tool->RemoveLogs(uniqueIDs);
}

void GQXMTSOAPTool::SoapMethodAddSpecialEvents(const std::vector<GQXCLogMessage>& events) {
  Traced trace("<< GQXMTSOAPTool::SoapMethodAddSpecialEvents -- call >>",
               "<< GQXMTSOAPTool::SoapMethodAddSpecialEvents -- stop >>");
  if (GQXMTHistoryMgrTool* tool = History()) tool->ReceiveSpecialEventsLog(events);
}

// Only tells the history tool that there are new events. The events themselves arrive through
// SoapMethodAddSpecialEvents.
void GQXMTSOAPTool::SoapMethodNewEventsAvailable() {
  if (GQXMTHistoryMgrTool* tool = History()) tool->SetNewEventsAvailable();
}

void GQXMTSOAPTool::SoapMethodReceiveLastSpecialEventsDate(const GDateTime& date) {
  if (GQXMTHistoryMgrTool* tool = History()) tool->ReceiveLastSpecialEventsDate(date);
}

// The pointer is dereferenced without a check, so a caller must pass a non-null one whenever a
// preferences tool exists. The tool receives a const reference and does not share in the ownership
// through this call.
void GQXMTSOAPTool::SoapMethodSetPreferences(const std::shared_ptr<const GQXCPreferences>& preferences) {
  if (GQXMTPrefsMgrToolBase* tool = Prefs()) tool->ReceivePreferences(*preferences);
}

// Writes nothing to the debug output, so the password does not appear there through this handler.
// Keep it that way when adding trace lines.
void GQXMTSOAPTool::SoapMethodSetPW(const GString& password) {
  if (GQXMTPrefsMgrToolBase* tool = Prefs()) tool->ReceivePassword(password);
}

// Applying the table is what drives the registrations. The table's observer passes gained and lost
// services to the component status tool, whose component-up events make the tool registry
// subscribe the kinds that were waiting.
void GQXMTSOAPTool::SoapMethodUpdateRunningServices(const GQXCRunningServicesMap& services) {
  if (GQXCRunningServices* registry = GetRunningServices()) registry->Apply(services);
}

// Pausing and resuming meet in one flag of the progress tool, so a repeated callback sets the same
// value again.
void GQXMTSOAPTool::SoapMethodJobsPaused() {
  if (GQXMTProgressMgrTool* tool = Progress()) tool->SetPaused(true);
}

void GQXMTSOAPTool::SoapMethodJobsResumed() {
  if (GQXMTProgressMgrTool* tool = Progress()) tool->SetPaused(false);
}

// The status tool hears of the new status first. Only then is the table emptied, so that it
// already knows the watchdog has quit when the services are reported as gone.
void GQXMTSOAPTool::UpdateWatchdogStatus(int status, bool waitingFor, const GTable<int>& processNameIDs) {
  if (GQXMTComponentStatusTool* tool = GetComponentStatusTool())
    tool->WatchdogStatusChanged(status, waitingFor, processNameIDs);
  // The watchdog has quit: its last table is stale. Forgetting it lets the components that the
  // next watchdog reports count as come up again, so that the views register with them anew.
  if (status == kWatchdogQuit)
    if (GQXCRunningServices* registry = GetRunningServices()) registry->Apply(GQXCRunningServicesMap());
}

void GQXMTSOAPTool::UpdateConcurrentFiles(int count) {
  GString line("<< GQXMTSOAPTool::UpdateConcurrentFiles ");
  line += GString(count);
  line += GString(" >>\n");
  GQXCDebugOutput::Write(line);
  if (GQXMTPrefsMgrToolBase* tool = Prefs()) tool->ReceiveConcurrentFiles(count);
}

// The message is appended before the notification, so an observer that reads mAppErrors in
// response already finds it. Without a SOAP tool the message is dropped and nobody is notified.
void GQXMTSOAPTool::SoapAddUpdateAppError(const GQXCDataString& message) {
  Traced trace("<< GQXMTSOAPTool::SoapAddUpdateAppError -- call >>",
               "<< GQXMTSOAPTool::SoapAddUpdateAppError -- stop >>");
  GQXMTSOAPTool* soapTool = Soap();
  if (soapTool == nullptr) return;
  soapTool->mAppErrors.Append(message);
  soapTool->Notify(11);
}
