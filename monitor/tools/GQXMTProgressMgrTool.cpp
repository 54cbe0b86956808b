/*
 * Keeps a table of server jobs and turns it into the text rows a view shows. mOrder gives the job
 * id of each row and mJobs the record of each id, so code that adds or drops a job changes both
 * before it sends an event. Pushed data enters through Merge, one row at a time, or through
 * ClearAndUpdateJobs, which replaces the whole table. Pausing, resuming and removing only pass a
 * request to the SOAP tool and leave the rows and the paused flag as they are.
 */
#include "monitor/tools/GQXMTProgressMgrTool.h"

#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "common/job/GQXCJobStatus.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTToolRegistry.h"
#include "monitor/tools/GQXMTTools.h"

namespace {

constexpr int kFirstColumnTitle = 41103001;
// The titles take consecutive ids, 41103001 to 41103005, and GetRowTexts must append as many texts
// in the same order.
constexpr int kColumnCount = 5;
constexpr int kStepOfText = 41103009;
constexpr int kPercentText = 41103050;
constexpr int kPauseText = 41103060;
constexpr int kResumeText = 41103062;

// The info text of a job status; -1 leaves the previous info.
int InfoID(int status) {
  switch (status) {
    case GQXCJobStatus::kAccepted:
      return 41103010;
    case GQXCJobStatus::kRejected:
    case GQXCJobStatus::kCrashed:
      return 41103011;
    case GQXCJobStatus::kJobDone:
      return 41103012;
    case GQXCJobStatus::kLibraryInitialising:
      return 41103013;
    case GQXCJobStatus::kProcessingDoc:
      return 41103014;
    case GQXCJobStatus::kProcessingPage:
      return GQXCJobData::kProcessingPageOfText;
    case GQXCJobStatus::kLibraryIdle:
      return 41103016;
    case GQXCJobStatus::kSavingPdfDocument:
      return 41103017;
    case GQXCJobStatus::kProcessingReport:
      return 41103018;
    case GQXCJobStatus::kSavingPdfReport:
      return 41103019;
    case GQXCJobStatus::kSavingXMLReport:
      return 41103020;
    case GQXCJobStatus::kExtractingReport:
      return 41103021;
    case GQXCJobStatus::kOther:
      return 41103022;
    case GQXCJobStatus::kMailing:
      return 41103023;
    default:
      return -1;
  }
}

}  // namespace

GQXMTProgressMgrTool::GQXMTProgressMgrTool() : mPaused(false), mActive(false) {}

GQXMTProgressMgrTool::~GQXMTProgressMgrTool() = default;

void GQXMTProgressMgrTool::StartUse() {
  GQXMTTools* tools = GetMonitorTools();
  if (tools == nullptr || tools->mToolRegistry == nullptr) return;
  // Set only when the registry exists, so StopUse unregisters nothing that was not registered
  // here.
  mActive = true;
  tools->mToolRegistry->Register(this, GQXMTSOAPTool::eProgressMgr);
}

void GQXMTProgressMgrTool::StopUse() {
  GQXMTTools* tools = GetMonitorTools();
  if (!mActive || tools == nullptr || tools->mToolRegistry == nullptr) return;
  mActive = false;
  tools->mToolRegistry->Unregister(GQXMTSOAPTool::eProgressMgr);
}

void GQXMTProgressMgrTool::SetPaused(bool paused) {
  if (paused != mPaused) {
    mPaused = paused;
    Notify(ePausedChanged);
  }
  // Done even when the flag did not change, so a first call with false still sets the command
  // text.
  GQXMTTools* tools = GetMonitorTools();
  if (tools != nullptr && tools->mCommandStateTool != nullptr)
    tools->mCommandStateTool->SetCommandText(GQXMTCommandStateTool::kPauseResumeCommand,
                                             GGetString(paused ? kResumeText : kPauseText));
}

bool GQXMTProgressMgrTool::PauseAllJobs() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr && tools->mSOAPTool->PauseAllJobs();
}

bool GQXMTProgressMgrTool::ResumeAllJobs() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr && tools->mSOAPTool->ResumeAllJobs();
}

bool GQXMTProgressMgrTool::RemoveJobs(const GTable<int>& selectedRows) {
  GTable<int> ids;
  // Rows become ids here, and rows outside the list are skipped: with mOrder 7, 9, 12 a selection
  // of 2, 0, 5 sends 12, 7.
  for (int row : selectedRows)
    if (row >= 0 && row < mOrder.Count()) ids.Append(mOrder[row]);
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr && tools->mSOAPTool->RemoveJobs(ids);
}

void GQXMTProgressMgrTool::Merge(int jobID, const GQXCJobData& data) {
  if (GQXCJobData* old = mJobs.Find(jobID)) {
    // Built as a separate object because the merge still reads the old record that is then
    // overwritten.
    const GQXCJobData merged(*old, data);
    *old = merged;
    // The event number carries the row: a change in row 3 is sent as 12 + 3 = 15.
    Notify(eRowChanged + mOrder.Find(jobID));
    return;
  }
  mJobs.Insert(jobID, data);
  mOrder.Append(jobID);
  Notify(eRowChanged + mOrder.Count() - 1);
}

void GQXMTProgressMgrTool::UpdateJobs(const GQXMTJobTable& jobs) {
  for (const auto& job : jobs) Merge(job.first, job.second);
}

void GQXMTProgressMgrTool::ClearAndUpdateJobs(const GQXMTJobTable& jobs) {
  // Records are replaced, not merged, so fields of the old records do not survive this call.
  mJobs.RemoveAll();
  for (const auto& job : jobs) mJobs.Insert(job.first, job.second);
  // Runs from the end because RemoveAt moves the later rows down by one. With rows 1, 2, 3 and new
  // jobs 3, 4, 1, row 2 goes here and 4 is appended below, giving 1, 3, 4.
  for (int i = mOrder.Count() - 1; i >= 0; --i)
    if (!mJobs.Contains(mOrder[i])) mOrder.RemoveAt(i);
  for (const auto& job : jobs)
    if (!mOrder.Contains(job.first)) mOrder.Append(job.first);
  Notify(eListChanged);
}

void GQXMTProgressMgrTool::UpdateJobStatus(const std::vector<GQXCJobStatus>& statuses) {
  GQXMTJobTable jobs;
  for (const GQXCJobStatus& status : statuses) {
    const bool pages = status.mStatus == GQXCJobStatus::kProcessingPage;
    // The fraction becomes whole percent, cut and not rounded: 0.756 gives 75.
    const int progress = static_cast<int>(status.mProgress * 100.0);
    // A status has no hot folder name to pass on, and page numbers count only while a page is
    // processed; otherwise -1 stands in for them.
    jobs.emplace_back(static_cast<int>(status.mJobID),
                      GQXCJobData(status.mJobName, GString(), status.mStep, status.mTotalSteps, progress,
                                  InfoID(status.mStatus), pages ? status.mPage : -1, pages ? status.mTotalPages : -1));
  }
  UpdateJobs(jobs);
}

void GQXMTProgressMgrTool::RemoveJobData(const GTable<int>& jobIDs) {
  bool removed = false;
  for (int id : jobIDs) {
    // Looked up anew for each id, since every removal shifts the rows behind it; unknown ids are
    // passed over.
    const int row = mOrder.Find(id);
    if (row < 0) continue;
    mOrder.RemoveAt(row);
    mJobs.Remove(id);
    removed = true;
  }
  if (removed) Notify(eListChanged);
}

void GQXMTProgressMgrTool::GetColumnTitles(GTable<GString>& titles) const {
  titles.RemoveAll();
  for (int i = 0; i < kColumnCount; ++i) titles.Append(GGetString(kFirstColumnTitle + i));
}

void GQXMTProgressMgrTool::GetRowTexts(int row, GTable<GString>& texts) const {
  texts.RemoveAll();
  // A row that no longer exists yields an empty table, which a caller must expect instead of five
  // texts.
  if (row < 0 || row >= mOrder.Count()) return;
  const GQXCJobData* job = mJobs.Find(mOrder[row]);
  if (job == nullptr) return;
  texts.Append(job->mJobName);
  texts.Append(job->mHotFolderName);
  GString step;
  // Without both numbers the step stays blank, but it is still appended so that the later texts
  // keep their columns.
  if (job->mStep != 0 && job->mTotalSteps != 0) {
    step = GGetString(kStepOfText);
    step.Format(GString(job->mStep), GString(job->mTotalSteps));
  }
  texts.Append(step);
  GString progress;
  // Zero is shown as a percentage; only a negative value leaves the column blank.
  if (job->mProgress >= 0) {
    progress = GGetString(kPercentText);
    progress.Format(GString(job->mProgress));
  }
  texts.Append(progress);
  GString info;
  job->GetInfoText(info);
  texts.Append(info);
}
