/*
 * Builds a pane around the back end's busy-indicator imp; the base class receives the imp first,
 * and GetImp then supplies it for the cast.
 */
#include "gui/control/NimUIPaneBusyIndicator.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneBusyIndicatorImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneBusyIndicator::NimUIPaneBusyIndicator(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateBusyIndicatorImp(this)),
      mBusyIndicatorImp(NimUIImpCast<NimUIPaneBusyIndicatorImp>(GetImp(), "NimUIPaneBusyIndicator")) {
  // The answer is not tested, because false is the normal result for this imp.
  mBusyIndicatorImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneBusyIndicator::GetPaneKind() const { return FourCharCode("busy"); }
