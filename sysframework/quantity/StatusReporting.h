#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NimSys {
// One stage of a progress report. A parent's value is its base plus its child's value times its
// scale.
struct ProgressStage {
  float value = 0.0f;
  float maximum = 1.0f;
  bool pending = false;
  bool running = false;
  float base = 0.0f;
  float reserved = 0.0f;
  float scale = 0.0f;
  bool messageChanged = false;
  std::u16string message;
};

// Hierarchical progress: a root stage and nested stages below it, reported at most every
// interval unless the root moved by the minimum step. Subclasses show the reports.
class StatusReporting {
 public:
  StatusReporting();
  StatusReporting(const StatusReporting&) = delete;
  StatusReporting& operator=(const StatusReporting&) = delete;
  virtual ~StatusReporting();

  virtual void ReportProgress() {}
  virtual void ReportStatus() {}

  // One root stage with the maximum 1.0.
  void ResetProgress();
  // Clamped to 0 and the current stage's maximum; passed up to the root.
  void SetProgressValue(float value);
  void CompleteStage();
  // Nothing happens with only the root stage.
  void PopStage();
  // Completes stages down to count of them; the last one handled stays (0 leaves the root).
  void PopStagesTo(size_t count);
  // A stage below the current one, which fills span of the current stage's range from its
  // present value.
  void PushStage(float maximum, float span, const std::u16string& message = std::u16string());

  const std::vector<ProgressStage>& Stages() const { return mStages; }
  ProgressStage& Current() { return mStages.back(); }

 protected:
  // The clock of the reports, in milliseconds; tests give their own.
  virtual uint32_t Now();

  uint32_t mInitialDelay;
  uint32_t mReportInterval;
  float mMinimumStep;
  uint32_t mStartTime;
  uint32_t mLastReportTime;

 private:
  void CompleteCurrent();

  std::vector<ProgressStage> mStages;
  bool mMessageFlag;
  float mLastRootValue;
};
}  // namespace NimSys
