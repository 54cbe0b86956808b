/*
 * Makes the headless group box, divider and progress bar for the control factory, and holds their
 * two calculations: the insets a title takes from the content, and the position a value maps to.
 */
#include "gui/testing/NimUITestDecorationImps.h"

#include <string>

#include "gui/control/NimUIPaneProgressBar.h"
#include "gui/testing/NimUITestControlImps.h"

NimUIPaneImp* NimUITestControlImpFactory::CreateLabelledGroupImp(NimUIPane* pane) {
  return new NimUITestLabelledGroupImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateDividerImp(NimUIPane* pane) { return new NimUITestDividerImp(pane); }
NimUIPaneImp* NimUITestControlImpFactory::CreateProgressBarImp(NimUIPane* pane) {
  return new NimUITestProgressBarImp(pane);
}

void NimUITestLabelledGroupImp::GetContentInsets(NimUIRect* insets) const {
  std::u16string title;
  GetText(&title);
  // Integer division rounds half of an odd text height down before the frame is added.
  const int32_t top = title.empty() ? kTextHeight / 2 + kFrame : kTextHeight + kFrame;
  *insets = NimUIRect{top, kFrame, kFrame, kFrame};
}

void NimUITestProgressBarImp::SetValue(float value) {
  ++mSetValueCount;
  mPosition = NimUIPaneProgressBar::PositionFor(value, mMaximum);
}
