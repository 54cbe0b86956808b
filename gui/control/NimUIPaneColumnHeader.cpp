/*
 * Wraps a native column header as a pane: the constructor takes an imp from the platform's
 * factory, has it create the control, and only then completes the pane's construction.
 */
#include "gui/control/NimUIPaneColumnHeader.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneColumnHeaderImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneColumnHeader::NimUIPaneColumnHeader(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateColumnHeaderImp(this)),
      mColumnHeaderImp(NimUIImpCast<NimUIPaneColumnHeaderImp>(GetImp(), "NimUIPaneColumnHeader")) {
  mColumnHeaderImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneColumnHeader::GetPaneKind() const { return FourCharCode("colh"); }
