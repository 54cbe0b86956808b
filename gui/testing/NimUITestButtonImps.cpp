/*
 * Plays the part of desktop buttons without drawing anything. The factory methods build the imps,
 * and a left press passes through TakesClick, changes the control's own state if it has one, and
 * ends in ReportHit, which runs the pane's hit action. Best sizes are worked out from the label's
 * length with the fixed text metrics of NimUITestPaneImp.
 */
#include "gui/testing/NimUITestButtonImps.h"

#include <algorithm>

#include "gui/control/NimUIPaneHyperlink.h"
#include "gui/pane/NimUIPane.h"
#include "gui/testing/NimUITestControlImps.h"

namespace {
// A control that is disabled, or hidden on the screen with a super-pane, takes no click.
bool TakesClick(const NimUITestPaneImp* imp) { return imp->IsEnabled() && imp->GetPane()->IsVisible(); }

void ReportHit(NimUIPane* pane) {
  NimUIHitRecord hit;
  hit.item = 0;
  hit.modifiers = 0;
  pane->DoHitAction(hit);
}

// Shared by check boxes and radio buttons. With 7 pixels a character and 20 a line, a label of 4
// characters is 28 wide, and the space and the box make it 28 + 7 + 20 = 55. An empty label leaves
// just the 20 x 20 box, without the space.
void CheckRule(const NimUITestPaneImp* imp, NimUIRect* rect) {
  std::u16string label;
  imp->GetText(&label);
  const int32_t line = NimUITestPaneImp::kTextHeight;
  if (label.empty()) {
    *rect = NimUIRect{0, 0, line, line};
    return;
  }
  const int32_t width = static_cast<int32_t>(label.size()) * NimUITestPaneImp::kCharWidth;
  *rect = NimUIRect{0, 0, line, width + NimUITestPaneImp::kCharWidth + line};
}
}  // namespace

NimUIPaneImp* NimUITestControlImpFactory::CreateCheckBoxImp(NimUIPane* pane) { return new NimUITestCheckBoxImp(pane); }
NimUIPaneImp* NimUITestControlImpFactory::CreateRadioButtonImp(NimUIPane* pane) {
  return new NimUITestRadioButtonImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateButtonImp(NimUIPane* pane) { return new NimUITestButtonImp(pane); }
NimUIPaneImp* NimUITestControlImpFactory::CreateHyperlinkImp(NimUIPane* pane) {
  return new NimUITestHyperlinkImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateCustomImp(NimUIPane* pane) { return new NimUITestCustomImp(pane); }

// A value other than 1 or 2 falls back to off, unlike the radio button, which ignores a value out
// of range.
void NimUITestCheckBoxImp::SetState(int32_t state) { mState = state == 1 || state == 2 ? state : 0; }

void NimUITestCheckBoxImp::GetBestRect(NimUIRect* rect) const { CheckRule(this, rect); }

void NimUITestCheckBoxImp::LeftPressed(uint32_t) {
  if (!TakesClick(this)) return;
  // The state changes before the hit is reported, so a hit action that reads it sees the new one.
  mState = mState == 0 ? 1 : 0;
  ReportHit(GetPane());
}

void NimUITestRadioButtonImp::SetState(int32_t state) {
  // Out of range leaves the present state as it was.
  if (state < 0 || state > 2) return;
  mState = state;
}

void NimUITestRadioButtonImp::GetBestRect(NimUIRect* rect) const { CheckRule(this, rect); }

void NimUITestRadioButtonImp::LeftPressed(uint32_t) {
  if (!TakesClick(this)) return;
  // Marks this button alone; its neighbours are not touched here. Pressing a marked button reports
  // a hit again.
  mState = 1;
  ReportHit(GetPane());
}

void NimUITestButtonImp::GetBestRect(NimUIRect* rect) const {
  std::u16string label;
  GetText(&label);
  // For a label of 2 characters the width is (3 + 2) * 7 = 35. The height is 28 * 11 / 10, which
  // integer division cuts from 30.8 to 30.
  const int32_t width = (3 + static_cast<int32_t>(label.size())) * kCharWidth;
  *rect = NimUIRect{0, 0, (kTextHeight + 8) * 11 / 10, width};
}

void NimUITestButtonImp::LeftPressed(uint32_t) {
  if (TakesClick(this)) ReportHit(GetPane());
}

void NimUITestHyperlinkImp::Open() {
  ++mOpenCount;
  mLastOpened = mTarget;
}

void NimUITestHyperlinkImp::LeftPressed(uint32_t) {
  if (TakesClick(this)) ReportHit(GetPane());
}

void NimUITestHyperlinkImp::GetDrawnColor(int32_t* red, int32_t* green, int32_t* blue) const {
  auto* link = dynamic_cast<NimUIPaneHyperlink*>(GetPane());
  // A pane that is not a hyperlink gets the default theme colour. Each part is scaled and cut, so
  // 0.5 gives 127.
  const NimUIThemeColor color = link != nullptr ? link->GetTextColor() : NimUIThemeColor();
  *red = static_cast<int32_t>(color.GetRed() * 255.0f);
  *green = static_cast<int32_t>(color.GetGreen() * 255.0f);
  *blue = static_cast<int32_t>(color.GetBlue() * 255.0f);
}
