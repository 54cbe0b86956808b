#pragma once

#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "monitor/widgets/tests/WidgetTestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

// A shown, active 400 x 400 window whose root pane holds the widget under test.
class WidgetTest : public WidgetTestFixture {
 protected:
  void SetUp() override {
    WidgetTestFixture::SetUp();
    mWindow = new NimUIWindow(0, NimSys::FourCharCode("wdgt"));
    mWindow->SetContentSize(400, 400);
    mWindow->Show();
    mWindow->Select();
    mRoot = mWindow->GetRootPane();
  }
  NimUIWindow* mWindow = nullptr;
  NimUIPane* mRoot = nullptr;
};
