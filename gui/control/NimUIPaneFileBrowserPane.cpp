/*
 * Builds a pane on one native object seen through two interfaces: the containing one creates the
 * window, and the file-browser one answers whether it handles a command.
 */
#include "gui/control/NimUIPaneFileBrowserPane.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneFileBrowserPaneImp.h"
#include "gui/pane/NimUIPaneImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneFileBrowserPane::NimUIPaneFileBrowserPane(NimUIPane* superPane, uint32_t id)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateFileBrowserPaneImp(this)),
      mContainingImp(NimUIImpCast<NimUIPaneContainingImp>(GetImp(), "NimUIPaneFileBrowserPane")),
      mBrowserImp(NimUIImpCast<NimUIPaneFileBrowserPaneImp>(GetImp(), "NimUIPaneFileBrowserPane")) {
  // The browser interface has no create operation, so the window is made through the containing
  // one, before construction is completed.
  mContainingImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

uint32_t NimUIPaneFileBrowserPane::GetPaneKind() const { return FourCharCode("fibp"); }

bool NimUIPaneFileBrowserPane::OfferCommand(uint32_t command) { return mBrowserImp->HandlesCommand(command); }
