#pragma once

#include "gui/image/NimUIImageImpFactory.h"
#include "gui/image/NimUIPaneImageButtonImp.h"
#include "gui/testing/NimUITestImps.h"

// A headless image button: a plain control that remembers where it was created; the pane paints
// it and takes its mouse input.
class NimUITestImageButtonImp : public NimUITestPaneImp, public NimUIPaneImageButtonImp {
 public:
  explicit NimUITestImageButtonImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override {
    mCreatedIn = superPane;
    mCreateRect = rect;
  }

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }
  const NimUIRect& GetCreateRect() const { return mCreateRect; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  NimUIRect mCreateRect;
};

class NimUITestImageImpFactory : public NimUIImageImpFactory {
 public:
  NimUIPaneImp* CreateImageButtonImp(NimUIPane* pane) override { return new NimUITestImageButtonImp(pane); }
};

namespace NimUITestImages {
// Installs the image factory of the test back end and drops the process-wide image state (the
// resource cache, the press-and-hold timer of menu buttons).
void Install();
void Uninstall();
}  // namespace NimUITestImages
