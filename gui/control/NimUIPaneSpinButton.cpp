/*
 * Connects a pair of arrows to the pane's hit mechanism: the constructor has the factory's imp
 * create its control and then completes the pane, and Step passes a delta on as the item of a hit
 * record.
 */
#include "gui/control/NimUIPaneSpinButton.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneSpinButtonImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneSpinButton::NimUIPaneSpinButton(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateSpinButtonImp(this)),
      mSpinButtonImp(NimUIImpCast<NimUIPaneSpinButtonImp>(GetImp(), "NimUIPaneSpinButton")) {
  mSpinButtonImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneSpinButton::GetPaneKind() const { return FourCharCode("spin"); }

void NimUIPaneSpinButton::Step(int32_t delta) { DoHitAction(NimUIHitRecord{delta, 0}); }
