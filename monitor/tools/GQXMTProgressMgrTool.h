#pragma once

#include <vector>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "common/job/GQXCJobData.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTToolBase.h"

class GQXCJobStatus;
class GString;

// The jobs the server is processing or about to process, as the job manager pushes them, served
// to the progress view as rows of five texts. Events: 10 the list changed as a whole, 11 the
// paused flag changed, 12 + row the job of that row was added or changed. While the progress view
// uses the tool, the job manager pushes to this monitor (registration kind 1).
class GQXMTProgressMgrTool : public GQXMTToolBase {
 public:
  enum Event : int { eListChanged = 10, ePausedChanged = 11, eRowChanged = 12 };

  GQXMTProgressMgrTool();
  ~GQXMTProgressMgrTool() override;

  void StartUse() override;
  void StopUse() override;

  bool IsPaused() const { return mPaused; }
  void SetPaused(bool paused);
  bool PauseAllJobs();
  bool ResumeAllJobs();
  // The ids of the rows, in the selection's order, in one call; the rows go when the job manager
  // answers with RemoveJobs.
  bool RemoveJobs(const GTable<int>& selectedRows);

  // Adds new jobs at the end; a listed job keeps every field the new data leaves unset.
  void UpdateJobs(const GQXMTJobTable& jobs);
  // The jobs become exactly these: rows of jobs that stay keep their order, new ones follow.
  void ClearAndUpdateJobs(const GQXMTJobTable& jobs);
  void UpdateJobStatus(const std::vector<GQXCJobStatus>& statuses);
  void RemoveJobData(const GTable<int>& jobIDs);

  int GetRowCount() const { return mOrder.Count(); }
  int GetJobID(int row) const { return mOrder[row]; }
  void GetColumnTitles(GTable<GString>& titles) const;
  void GetRowTexts(int row, GTable<GString>& texts) const;

 private:
  void Merge(int jobID, const GQXCJobData& data);

  GTable<int> mOrder;
  GHashTable<int, GQXCJobData> mJobs;
  bool mPaused;
  bool mActive;
};
