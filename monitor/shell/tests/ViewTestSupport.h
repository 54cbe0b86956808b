#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/string/GString.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/window/NimUIWindow.h"
#include "monitor/shell/GQXMUMainView.h"
#include "testing/TempFolder.h"

class NimUIPaneContaining;

std::string Utf8(const GString& text);
std::string Utf8(const std::u16string& text);

// Stands in for the main window: a shown window that records which view it was asked to select.
class FakeMainWindow : public NimUIWindow, public GQXMUViewSelector {
 public:
  FakeMainWindow();
  int SelectView(int index) override {
    mSelected.push_back(index);
    return 1;
  }
  std::vector<int> mSelected;
};

// A view test: the recording back end, a user preference store and the monitor's tools (with the
// hot folder manager and preferences tools) in a root folder of the test's own. The test's thread
// is the monitor's main thread; the server is not running unless a test starts it.
class ViewTest : public NimUITestFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the view's three panes in the fake main window, as the main window does.
  void BuildPanes(GQXMUMainView& view);
  // Emits the monitor's tick until the condition holds; false after the time-out.
  bool Pump(const std::function<bool()>& condition, int timeoutMs = 20000);

  std::unique_ptr<TempFolder> mRoot;
  FakeMainWindow* mWindow = nullptr;
  NimUIPaneContaining* mToolRowParent = nullptr;
  NimUIPaneContaining* mUpperParent = nullptr;
  NimUIPaneContaining* mLowerParent = nullptr;
};
