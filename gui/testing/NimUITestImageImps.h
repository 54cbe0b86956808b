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

  // The title takes the room of a text as the other test controls measure it, with a margin
  // of 6 on each side and 2 above and below.
  void SetTitle(const std::u16string& title) override { mTitle = title; }
  void GetBestRect(NimUIRect* rect) const override {
    *rect = mTitle.empty() ? NimUIRect{}
                           : NimUIRect{0, 0, kTextHeight + 4, static_cast<int32_t>(mTitle.size()) * kCharWidth + 12};
  }

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }
  const std::u16string& GetTitle() const { return mTitle; }

 private:
  std::u16string mTitle;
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
