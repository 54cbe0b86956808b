/*
 * Creates an etched line as a pane. The orientation goes to the control once, at creation, and is
 * also kept in the pane so that GetOrientation can answer without asking the control.
 */
#include "gui/control/NimUIPaneDivider.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneDividerImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneDivider::NimUIPaneDivider(NimUIPane* superPane, uint32_t id, int32_t orientation)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateDividerImp(this)),
      mOrientation(orientation),
      mDividerImp(NimUIImpCast<NimUIPaneDividerImp>(GetImp(), "NimUIPaneDivider")) {
  mDividerImp->Create(superPane, GetImpRect(), orientation);
  CompleteConstruction();
}

uint32_t NimUIPaneDivider::GetPaneKind() const { return FourCharCode("divi"); }
