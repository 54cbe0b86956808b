/*
 * Puts a native group frame behind a pane: the factory makes the imp, a cast picks out its group
 * interface, and the control is created through that before construction is completed.
 */
#include "gui/control/NimUIPaneGroup.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneGroupImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneGroup::NimUIPaneGroup(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateGroupImp(this)),
      mGroupImp(NimUIImpCast<NimUIPaneGroupImp>(GetImp(), "NimUIPaneGroup")) {
  mGroupImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneGroup::GetPaneKind() const { return FourCharCode("grup"); }
