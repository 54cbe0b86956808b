#pragma once

#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestControlImps.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

// A shown, active window of 200 x 200 whose root pane holds the controls under test, so that their
// geometry reaches their controls and 'pgeo' is broadcast.
class ControlTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mWindow = new NimUIWindow(0, NimSys::FourCharCode("test"));
    mWindow->Show();
    mWindow->Select();
    mRoot = mWindow->GetRootPane();
  }
  NimUIWindow* mWindow = nullptr;
  NimUIPane* mRoot = nullptr;
};
