#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

// A shown, active 400 x 400 window whose root pane holds the widget under test.
class WidgetTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mWindow = new NimUIWindow(0, NimSys::FourCharCode("wdgt"));
    mWindow->SetContentSize(400, 400);
    mWindow->Show();
    mWindow->Select();
    mRoot = mWindow->GetRootPane();
  }
  NimUIWindow* mWindow = nullptr;
  NimUIPane* mRoot = nullptr;
};
