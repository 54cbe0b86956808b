/*
 * Shows progress values on a native bar, whichever thread they come from. A value or a switch to
 * the indeterminate bar becomes an update event that HandleEvent applies to the imp. PostProgress
 * handles it at once on the user-interface thread and otherwise posts it through the application.
 * The reporting overrides feed the current stage into the same path.
 */
#include "gui/control/NimUIPaneProgressBar.h"

#include <cmath>

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneProgressBarImp.h"
#include "gui/control/NimUIProgressBarUpdateEvent.h"
#include "gui/core/NimUIApplication.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneProgressBar::NimUIPaneProgressBar(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIControlImpFactory::Get()->CreateProgressBarImp(this)),
      mProgressBarImp(NimUIImpCast<NimUIPaneProgressBarImp>(GetImp(), "NimUIPaneProgressBar")) {
  mProgressBarImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

NimUIPaneProgressBar::~NimUIPaneProgressBar() {
  // The posted callbacks hold a bare this. The class has two bases, so the cast to the pane part
  // is needed to give the same pointer that PostProgress posts under.
  NimUIApplication::WithdrawPostedEvents(static_cast<const NimUIPane*>(this));
}

uint32_t NimUIPaneProgressBar::GetPaneKind() const { return FourCharCode("prob"); }

int32_t NimUIPaneProgressBar::PositionFor(float value, float maximum) {
  if (!std::isfinite(value) || !std::isfinite(maximum) || !(maximum > 0.0f)) return 0;
  // Worked in double and truncated at the end: 50 of 100 gives 32767.5 and so 32767.
  const double position = static_cast<double>(value) / static_cast<double>(maximum) * kPositionRange;
  if (position <= 0.0) return 0;
  // The limits are tested before the conversion, because casting a double beyond the range of
  // int32_t is undefined.
  if (position >= kPositionRange) return kPositionRange;
  return static_cast<int32_t>(position);
}

void NimUIPaneProgressBar::HandleEvent(NimUIEvent* event) {
  auto* update = dynamic_cast<NimUIProgressBarUpdateEvent*>(event);
  // Both the event's type and its code must match; anything else is left to the base pane.
  if (update == nullptr || event->GetCode() != FourCharCode("pbue")) {
    NimUIPane::HandleEvent(event);
    return;
  }
  if (update->IsIndeterminate()) {
    mProgressBarImp->StartIndeterminate();
  } else {
    mProgressBarImp->SetValue(update->GetValue());
  }
  Refresh();
}

void NimUIPaneProgressBar::PostProgress(float value) {
  if (NimUIIsMainThread()) {
    NimUIProgressBarUpdateEvent event(false, value);
    HandleEvent(&event);
    return;
  }
  // Only the user-interface thread may touch the bar: without an application to carry the value
  // there, it is dropped.
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr) return;
  // The bar's pane part names the event, so that the bar's destruction withdraws it.
  application->PostEvent(
      new NimUIProgressBarUpdateEvent(false, value), [this](NimUIEvent* posted) { HandleEvent(posted); },
      static_cast<const NimUIPane*>(this));
}

void NimUIPaneProgressBar::StartIndeterminate() {
  // The 0 is never shown, as HandleEvent tests for the indeterminate case before it reads a value.
  NimUIProgressBarUpdateEvent event(true, 0.0f);
  HandleEvent(&event);
}

void NimUIPaneProgressBar::SetMaximum(float maximum) {
  mProgressBarImp->SetMaximum(maximum);
  Refresh();
}

float NimUIPaneProgressBar::GetMaximum() const { return mProgressBarImp->GetMaximum(); }

float NimUIPaneProgressBar::CurrentStageValue() {
  // A pushed stage is pending until its first value arrives; until then it shows nothing.
  const NimSys::ProgressStage& stage = Current();
  return stage.pending ? 0.0f : stage.value;
}

void NimUIPaneProgressBar::ReportProgress() { PostProgress(CurrentStageValue()); }

void NimUIPaneProgressBar::ReportStatus() {
  // The maximum goes first because it scales only later values: 5 of 10 sent while the maximum was
  // still 100 would show as a twentieth, not a half.
  SetMaximum(Current().maximum);
  PostProgress(CurrentStageValue());
}
