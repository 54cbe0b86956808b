#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"

class NimUIPaneContainingImp;
class NimUIPaneFileBrowserPaneImp;

// The container of a file browser ('fibp'): holds sub-panes like a plain container and first
// offers each command it is asked to obey to the native browser.
class NimUIPaneFileBrowserPane : public NimUIPane {
 public:
  NimUIPaneFileBrowserPane(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;
  // Whether the native browser took the command.
  bool OfferCommand(uint32_t command);

 private:
  NimUIPaneContainingImp* mContainingImp;
  NimUIPaneFileBrowserPaneImp* mBrowserImp;
};
