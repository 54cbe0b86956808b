#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/core/NimUIApplication.h"
#include "gui/cursor/NimUICursorManager.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/pane/NimUIPane.h"
#include "gui/testing/NimUITestBackEnd.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"

// A test with the recording back end installed and an application built on it; windows still
// listed at the end are deleted before the application goes.
class NimUITestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    NimUITestBackEnd::Install();
    mApplication = std::make_unique<NimUIApplication>();
    // The chain a running application has below it, for tests that do not run the loop.
    mApplication->AppendToTargetChain(mApplication->GetFirstSideChain());
    mApplication->AppendToTargetChain(mApplication->GetSecondSideChain());
    NimUICursorManager::Get()->RegisterCursorTable(nullptr);
  }

  void TearDown() override {
    while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
    NimUIMenuBar::SetCurrent(nullptr);
    mApplication.reset();
    NimUITestBackEnd::Uninstall();
  }

  NimUITestApplicationImp* AppImp() { return NimUITestBackEnd::GetApplicationImp(mApplication.get()); }

  static NimUITestPaneImp* ImpOf(NimUIPane* pane) { return dynamic_cast<NimUITestPaneImp*>(pane->GetImp()); }

  std::unique_ptr<NimUIApplication> mApplication;
};
