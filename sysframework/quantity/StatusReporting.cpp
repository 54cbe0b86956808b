/*
 * Tracks nested progress as a stack whose first stage is the root and whose last is the current
 * one. A new value is carried from the current stage up to the root, and the root's movement and
 * the clock decide whether ReportProgress is called. Pushing, completing and popping stages call
 * ReportStatus without that limit.
 */
#include "sysframework/quantity/StatusReporting.h"

#include "sysframework/core/NimSysClock.h"

namespace NimSys {
StatusReporting::StatusReporting()
    : mInitialDelay(0),
      mReportInterval(1000),
      mMinimumStep(0.5f),
      mStartTime(0),
      mLastReportTime(0),
      mMessageFlag(false),
      mLastRootValue(0.0f) {
  ResetProgress();
}

// Reports made here reach only this class's empty handlers: a subclass is gone by now.
StatusReporting::~StatusReporting() { PopStagesTo(0); }

uint32_t StatusReporting::Now() { return GetMilliseconds(); }

void StatusReporting::ResetProgress() {
  mStages.clear();
  mStages.push_back(ProgressStage());
  mMessageFlag = false;
  ReportStatus();
}

void StatusReporting::SetProgressValue(float value) {
  ProgressStage& current = Current();
  if (value < 0.0f) value = 0.0f;
  if (value > current.maximum) value = current.maximum;
  current.value = value;
  current.pending = false;
  // Runs from the innermost stage outwards, because each parent needs its child's new value.
  for (size_t i = mStages.size() - 1; i > 0; --i) {
    ProgressStage& parent = mStages[i - 1];
    parent.value = parent.base + mStages[i].value * parent.scale;
  }
  // Clock readings wrap after 49.7 days: only their unsigned differences count.
  uint32_t now = Now();
  if (now - mStartTime < mInitialDelay) return;
  const ProgressStage& root = mStages.front();
  float step = root.maximum != 0.0f ? (root.value - mLastRootValue) * 100.0f / root.maximum : 0.0f;
  // Skipped changes add up, as mLastRootValue moves only with a report: within the interval, 0.200
  // to 0.204 of 1.0 is 0.4 percent and silent, 0.206 is reported.
  if (now - mLastReportTime < mReportInterval && step < mMinimumStep) return;
  mLastReportTime = now;
  mLastRootValue = root.value;
  ReportProgress();
}

void StatusReporting::CompleteCurrent() {
  ProgressStage& current = Current();
  current.pending = false;
  if (current.value != current.maximum) SetProgressValue(current.maximum);
  // Fetched again, since a ReportProgress override that pushes a stage could move the vector's
  // storage.
  Current().running = false;
  ReportStatus();
}

void StatusReporting::CompleteStage() { CompleteCurrent(); }

void StatusReporting::PopStage() {
  if (mStages.size() <= 1) return;
  if (Current().running) CompleteCurrent();
  if (Current().messageChanged) {
    Current().messageChanged = false;
    ReportStatus();
  }
  bool hadMessage = !Current().message.empty();
  if (hadMessage) mMessageFlag = false;
  mStages.pop_back();
  // Reported after the pop, so that a subclass sees the stage below.
  if (hadMessage) ReportStatus();
}

void StatusReporting::PopStagesTo(size_t count) {
  // Three stages and a count of 0 run n = 3, 2, 1: two pops, and the root stays.
  for (size_t n = mStages.size() > count ? mStages.size() - count : 0; n >= 1; --n) {
    if (Current().running) CompleteCurrent();
    if (Current().messageChanged) {
      Current().messageChanged = false;
      ReportStatus();
    }
    if (n > 1) PopStage();
  }
}

void StatusReporting::PushStage(float maximum, float span, const std::u16string& message) {
  ProgressStage& parent = Current();
  // With the parent at 0.2, a maximum of 10 and a span of 0.5 give the scale 0.05, so a child at 5
  // puts the parent at 0.45. The reference must not be used after push_back.
  parent.base = parent.value;
  parent.scale = maximum != 0.0f ? span / maximum : 0.0f;
  ProgressStage child;
  child.maximum = maximum;
  child.running = true;
  child.pending = true;
  child.message = message;
  child.messageChanged = !message.empty();
  mStages.push_back(child);
  if (!message.empty()) mMessageFlag = true;
  ReportStatus();
}
}  // namespace NimSys
