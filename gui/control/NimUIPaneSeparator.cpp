/*
 * Ties a pane to a native separator: the pane creates it in its rectangle and names its kind,
 * while the handling of presses and the preferred size are the imp's.
 */
#include "gui/control/NimUIPaneSeparator.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneSeparatorImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneSeparator::NimUIPaneSeparator(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateSeparatorImp(this)),
      mSeparatorImp(NimUIImpCast<NimUIPaneSeparatorImp>(GetImp(), "NimUIPaneSeparator")) {
  mSeparatorImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneSeparator::GetPaneKind() const { return FourCharCode("sepr"); }
