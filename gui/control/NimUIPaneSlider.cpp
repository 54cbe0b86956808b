/*
 * Passes values to and from the native slider and turns its edits into broadcasts; the values are
 * kept in the control, not in the pane.
 */
#include "gui/control/NimUIPaneSlider.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneSlider::NimUIPaneSlider(NimUIPane* superPane, uint32_t id, bool horizontal)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateSliderImp(this)),
      mSliderImp(NimUIImpCast<NimUIPaneSliderImp>(GetImp(), "NimUIPaneSlider")) {
  mSliderImp->Create(superPane, GetImpRect(), horizontal);
  CompleteConstruction();
}

uint32_t NimUIPaneSlider::GetPaneKind() const { return FourCharCode("slid"); }

// Both messages go out without a parameter, so a listener that wants the new value has to call
// GetValues.
void NimUIPaneSlider::ValueEdited() {
  BroadcastMessage(FourCharCode("pvlu"), nullptr);
  BroadcastMessage(FourCharCode("pval"), nullptr);
}
void NimUIPaneSlider::ValueAccepted() { BroadcastMessage(FourCharCode("vala"), nullptr); }

NimUISliderValues NimUIPaneSlider::GetValues() const {
  NimUISliderValues values;
  mSliderImp->GetValues(&values);
  return values;
}
