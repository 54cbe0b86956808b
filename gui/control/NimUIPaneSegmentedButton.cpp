/*
 * Forwards each segment operation to the native control, which holds the labels, kinds and states;
 * the pane keeps no copy, so the getters report what the control has now.
 */
#include "gui/control/NimUIPaneSegmentedButton.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneSegmentedButtonImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

// The base class is built first, so GetImp() already has the imp to cast when mSegmentedImp is
// set.
NimUIPaneSegmentedButton::NimUIPaneSegmentedButton(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateSegmentedButtonImp(this)),
      mSegmentedImp(NimUIImpCast<NimUIPaneSegmentedButtonImp>(GetImp(), "NimUIPaneSegmentedButton")) {
  mSegmentedImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneSegmentedButton::GetPaneKind() const { return FourCharCode("segb"); }

void NimUIPaneSegmentedButton::SetSegmentLabel(int32_t index, const std::u16string& text) {
  mSegmentedImp->SetSegmentLabel(index, text);
}
void NimUIPaneSegmentedButton::SetSegmentImage(int32_t index, NimUIDrawingImage* image) {
  mSegmentedImp->SetSegmentImage(index, image);
}
void NimUIPaneSegmentedButton::SetSegmentKind(int32_t index, int32_t kind) {
  mSegmentedImp->SetSegmentKind(index, kind);
}
// Unlike the three setters above, this one and the next add no segments: with two segments, index
// 5 is ignored here, while a label for index 5 makes six.
void NimUIPaneSegmentedButton::SetSegmentEnabled(int32_t index, bool enabled) {
  mSegmentedImp->SetSegmentEnabled(index, enabled);
}
void NimUIPaneSegmentedButton::SetSegmentSelected(int32_t index, bool selected) {
  mSegmentedImp->SetSegmentSelected(index, selected);
}
bool NimUIPaneSegmentedButton::IsSegmentEnabled(int32_t index) const { return mSegmentedImp->IsSegmentEnabled(index); }
bool NimUIPaneSegmentedButton::IsSegmentSelected(int32_t index) const {
  return mSegmentedImp->IsSegmentSelected(index);
}
int32_t NimUIPaneSegmentedButton::GetSegmentCount() const { return mSegmentedImp->GetSegmentCount(); }
