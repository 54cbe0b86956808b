/*
 * Keeps a native bar and a target pane in step by having each listen to the other. A 'pgeo' from
 * the target leads through UpdateFromTarget and SetState to the native control; a change there
 * comes back as ValueEdited, which broadcasts the new position to the target. The values live in
 * the control, not in the pane, so GetState asks the control for them. Code that needs the target
 * goes through GetTarget, since the stored pointers may outlive the pane they name.
 */
#include "gui/control/NimUIPaneScrollBar.h"

#include <algorithm>
#include <stdexcept>

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIPaneScrollBarImp.h"
#include "gui/pane/NimUIPaneImp.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
NimUIPaneScrollBarImp* AsScrollBarImp(NimUIPaneImp* imp) {
  auto* bar = dynamic_cast<NimUIPaneScrollBarImp*>(imp);
  if (bar == nullptr) throw std::logic_error("NimUIPaneScrollBar: the back end's imp is not a scroll bar");
  return bar;
}

// Steps and units outside 1 .. 65535 are not usable by a native bar.
int32_t UsableOr(int32_t value, int32_t fallback) { return value == 0 || value > 65535 ? fallback : value; }
}  // namespace

NimUIPaneScrollBar::NimUIPaneScrollBar(NimUIPane* superPane, uint32_t id, int32_t orientation)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateScrollBarImp(this)),
      mTarget(nullptr),
      mTargetBroadcaster(nullptr),
      mOrientation(orientation),
      mLineStep(10),
      mPageStep(10),
      mScrollUnit(1),
      mScrollBarImp(AsScrollBarImp(GetImp())) {
  mScrollBarImp->Create(superPane, GetImpRect(), orientation);
  CompleteConstruction();
}

// Detaching stops the target from listening to a bar that is going away and, for a vertical bar,
// turns off the wheel scrolling that SetTarget turned on.
NimUIPaneScrollBar::~NimUIPaneScrollBar() { SetTarget(nullptr); }

uint32_t NimUIPaneScrollBar::GetPaneKind() const { return FourCharCode("scrb"); }

NimUIPane* NimUIPaneScrollBar::GetTarget() const {
  // The stored pointers are compared with the list and not dereferenced, so asking is valid even
  // after the target has gone.
  if (mTargetBroadcaster == nullptr) return nullptr;
  const auto& heard = GetBroadcasters();
  return std::find(heard.begin(), heard.end(), mTargetBroadcaster) != heard.end() ? mTarget : nullptr;
}

void NimUIPaneScrollBar::SetTarget(NimUIPane* target) {
  NimUIPane* previous = GetTarget();
  if (previous != nullptr) {
    previous->RemoveListener(this);
    RemoveListener(previous);
    if (IsVertical()) previous->SetWheelScrolls(false);
  }
  mTarget = target;
  mTargetBroadcaster = target;
  if (target != nullptr) {
    target->AddListener(this);
    AddListener(target);
    if (IsVertical()) target->SetWheelScrolls(true);
  }
  // This comes after the listening is set up because GetTarget yields null until the target is
  // among the broadcasters heard. With a null target the bar keeps its last values.
  UpdateFromTarget();
}

void NimUIPaneScrollBar::UpdateFromTarget() {
  NimUIPane* target = GetTarget();
  if (target == nullptr) return;
  const NimUIRect& image = target->GetImageRect();
  const NimUIRect& frame = target->GetFrame();
  int32_t stepH = 0;
  int32_t stepV = 0;
  target->GetScrollSteps(&stepH, &stepV);
  uint32_t unitH = 1;
  uint32_t unitV = 1;
  target->GetScrollUnits(&unitH, &unitV);
  const uint32_t unit = IsVertical() ? unitV : unitH;
  if (IsVertical()) {
    // Scrolling down moves the image up, so the offset is its negated top: an image 200 high with
    // top -30 in a frame 50 high gives total 200, page 50, position 30.
    SetState(image.Height(), frame.Height(), -image.top);
  } else {
    SetState(image.Width(), frame.Width(), -image.left);
  }
  // Both steps are replaced at each update, so values from SetStep and SetPageStep last only until
  // the target's next 'pgeo'.
  mPageStep = IsVertical() ? frame.Height() : frame.Width();
  mLineStep = UsableOr(IsVertical() ? stepV : stepH, 10);
  mScrollUnit = unit == 0 || unit > 65535 ? 1 : static_cast<int32_t>(unit);
}

void NimUIPaneScrollBar::GetState(int32_t* total, int32_t* page, int32_t* position) const {
  NimUIScrollBarValues values;
  mScrollBarImp->GetValues(&values);
  if (total != nullptr) *total = values.total;
  if (page != nullptr) *page = values.page;
  if (position != nullptr) *position = values.position;
}

void NimUIPaneScrollBar::SetState(int32_t total, int32_t page, int32_t position) {
  NimUIScrollBarValues values;
  values.total = std::max(0, total);
  values.page = std::max(0, page);
  // A position past the end is left to the control: 170 with total 200 and page 50 is passed on
  // and ends as 150. ScrollBy relies on this when a step overshoots.
  values.position = values.page < values.total ? position : 0;
  mScrollBarImp->SetValues(values);
}

void NimUIPaneScrollBar::ScrollBy(int32_t kind) {
  int32_t total = 0;
  int32_t page = 0;
  int32_t position = 0;
  GetState(&total, &page, &position);
  switch (kind) {
    case kLineUp:
      position -= mLineStep;
      break;
    case kLineDown:
      position += mLineStep;
      break;
    case kPageUp:
      position -= mPageStep;
      break;
    case kPageDown:
      position += mPageStep;
      break;
    case kToStart:
      position = 0;
      break;
    case kToEnd:
      position = total - page;
      break;
    default:
      return;
  }
  SetState(total, page, position);
}

void NimUIPaneScrollBar::ValueEdited() {
  int32_t position = 0;
  GetState(nullptr, nullptr, &position);
  NimSys::BroadcastSingleParameter<int32_t> parameter(position);
  BroadcastMessage(IsVertical() ? FourCharCode("scrv") : FourCharCode("scrh"), &parameter);
}

bool NimUIPaneScrollBar::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                         NimSys::BroadcastParameter* parameter) {
  // The control reports only values that changed, so a 'pgeo' that answers the bar's own scrolling
  // sets the same position again and the exchange ends.
  if (message == FourCharCode("pgeo") && sender != nullptr && sender == mTargetBroadcaster && GetTarget() != nullptr) {
    UpdateFromTarget();
    return true;
  }
  return NimUIPane::ListenToMessage(sender, message, parameter);
}

bool NimUIPaneScrollBar::HandleKey(const NimUIKeyRecord& key) {
  NimUIPane* target = GetTarget();
  return target != nullptr && target->HandleKey(key);
}
