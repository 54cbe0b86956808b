#include "processing/messenger/GQXLPProgress.h"

#include <atomic>

#include "base/system/GStopwatch.h"
#include "common/job/GQXCJobStatus.h"
#include "processing/library/PdfLibDocument.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPMessenger.h"

namespace {
constexpr double kStartFraction = -1.0;
constexpr double kReportInterval = 1.0;
constexpr int32_t kMaximumPageCalls = 1000;
constexpr double kMinimumStep = 0.005;
constexpr double kLibraryStartFraction = 0.0;

std::atomic<double> sFraction{kStartFraction};
std::atomic<double (*)()> sClock{nullptr};
// The running job's deadline on the clock below, 0 for none; and whether the callback stopped the
// library because of it.
std::atomic<double> sDeadline{0.0};
std::atomic<bool> sDeadlinePassed{false};

// Touched only by the thread that processes: the callback runs inside CQL_Process on that thread.
struct ProgressState {
  GQXCJobStatus lastReported;
  bool timing = false;
  double lastLook = 0.0;
};
ProgressState& State() {
  static ProgressState state;
  return state;
}

double Now() {
  double (*clock)() = sClock.load();
  return clock != nullptr ? clock() : GStopwatch::Now();
}

bool IsReportingFraction(double fraction) { return fraction > 0.0 && fraction <= 1.0; }

int32_t StatusOfKind(int32_t kind) {
  // The library's kinds -1 (initialising) to -9 (extracting the report) are the job statuses
  // LibraryInitialising (5) to ExtractingReport (13), in the same order.
  if (kind <= CQL_PROGRESS_INITIALISING && kind >= CQL_PROGRESS_EXTRACTING_REPORT)
    return GQXCJobStatus::kLibraryInitialising + (CQL_PROGRESS_INITIALISING - kind);
  return GQXCJobStatus::kOther;
}
}  // namespace

void GQXLPSetProgressFraction(double fraction) {
  double stored = sFraction.load();
  do {
    if (!IsReportingFraction(stored) && !IsReportingFraction(fraction)) return;
  } while (!sFraction.compare_exchange_weak(stored, fraction));
}

double GQXLPGetProgressFraction() { return sFraction.load(); }

int32_t RegisterLPProgressCallback() {
  const int32_t result =
      PdfLibRegisterProgressCallback(&LPProgressCallback, kMaximumPageCalls, kMinimumStep, kLibraryStartFraction);
  ProgressState& state = State();
  state.timing = true;
  state.lastLook = Now();
  return result;
}

void RemoveLPProgressCallback() {
  State().timing = false;
  PdfLibRemoveProgressCallback(-1);
}

int32_t LPProgressCallback(double fraction, const CQL_ProgressRecord* record) {
  // The library called us: nothing may escape back into it.
  try {
    ProgressState& state = State();
    if (state.timing && Now() - state.lastLook > kReportInterval) {
      GQXCJobStatus status;
      status.mJobID = GetLPCurrentJobID();
      status.mProgress = fraction;
      if (record != nullptr) {
        status.mPage = record->page;
        status.mTotalPages = record->pageCount;
        status.mStatus = StatusOfKind(record->kind);
      } else {
        status.mStatus = GQXCJobStatus::kOther;
      }
      ReportProgressToMessenger(status);
      state.lastLook = Now();
    }
  } catch (...) {
    // A lost progress report is harmless; the job goes on.
  }
  const double deadline = sDeadline.load();
  if (deadline > 0.0 && Now() > deadline) {
    sDeadlinePassed = true;
    return 1;
  }
  try {
    return LPMustAbort() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

void GQXLPStartJobClock(double limitSeconds) {
  sDeadlinePassed = false;
  sDeadline = limitSeconds > 0.0 ? Now() + limitSeconds : 0.0;
}

void GQXLPStopJobClock() { sDeadline = 0.0; }

bool GQXLPJobTimeLimitPassed() { return sDeadlinePassed.load(); }

void ReportProgressToMessenger(const GQXCJobStatus& status) {
  const double fraction = sFraction.load();
  if (!IsReportingFraction(fraction)) return;
  ProgressState& state = State();
  const GQXCJobStatus& last = state.lastReported;
  // A new job starts its own reports: its progress is not measured against the last job's.
  const bool news =
      status.mJobID != last.mJobID || status.mStatus != last.mStatus || status.mProgress - last.mProgress > fraction;
  if (!news) return;
  GQXLPMessenger* messenger = GetLPMessenger();
  if (messenger == nullptr) return;
  messenger->SendJobStatus(status);
  state.lastReported = status;
}

void SetLPProgressClock(double (*now)()) { sClock.store(now); }

void ResetLPProgressReports() {
  ProgressState& state = State();
  state.lastReported = GQXCJobStatus();
  state.timing = false;
  state.lastLook = 0.0;
}
