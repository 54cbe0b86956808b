/*
 * Builds and removes the surroundings of a view test: a temporary root folder, preferences, the
 * monitor's tools and a shown window with three parent panes. SetUp points the environment at the
 * folder before it creates the tools, and TearDown starts with the windows and ends with the
 * folder. In between, a test places its view with BuildPanes and uses Pump to send the repeater
 * signal until the expected state is reached.
 */
#include "ViewTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/file/GSpecialFolders.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GBuffer.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/tools/GQXMTPrefsMgrToolBase.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/prefs/NoxPreferencesBasic.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "testing/FreePort.h"

std::string Utf8(const GString& text) {
  // The local keeps the buffer alive while it is copied, and the explicit length keeps the copy
  // from ending at an embedded zero byte.
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

std::string Utf8(const std::u16string& text) { return Utf8(WStringToGString(text)); }

FakeMainWindow::FakeMainWindow() : NimUIWindow(0, NimSys::FourCharCode("QXMM")) {
  SetContentSize(800, 600);
  Show();
  Select();
}

void ViewTest::SetUp() {
  NimUITestFixture::SetUp();
  mRoot = std::make_unique<TempFolder>();
  setenv("QX_ROOT", mRoot->Path().c_str(), 1);
  // Inter-process objects of its own, so that tests running side by side never meet there.
  setenv("QX_IPC_DIR", (mRoot->Path() + "/ipc").c_str(), 1);
  setenv("TMPDIR", mRoot->Path().c_str(), 1);
  // Follows the environment changes, so that paths remembered from an earlier test are not used
  // with the new root.
  GClearSpecialFolderPaths();
  auto* store = new NimSys::NoxPreferencesBasic();
  store->SetFileSpec(NimSys::NoxFileSpec(mRoot->File("Test Prefs").c_str()));
  NimSys::SetUserPreferencesStore(store);
  SetMonitorWatchdogPort(FreePort());
  InstallMonitorToolFactories();
  MonitorToolsInit();
  mWindow = new FakeMainWindow;
  NimUIPaneWindowPane* root = mWindow->GetRootPane();
  mToolRowParent = new NimUIPaneContaining(root, 0, nullptr);
  mUpperParent = new NimUIPaneContaining(root, 0, nullptr);
  mLowerParent = new NimUIPaneContaining(root, 0, nullptr);
}

void ViewTest::TearDown() {
  // The window goes first, as the main window's panes go before the tools.
  while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
  // The loop above has already deleted the window, so the pointer is only cleared here.
  mWindow = nullptr;
  MonitorToolsFinalize();
  SetPrefsMgrToolFactory(nullptr);
  SetHotFolderMgrToolFactory(nullptr);
  NimUITestFixture::TearDown();
  NimSys::SetUserPreferencesStore(nullptr);
  GClearSpecialFolderPaths();
  unsetenv("QX_ROOT");
  unsetenv("QX_IPC_DIR");
  unsetenv("TMPDIR");
  mRoot.reset();
}

void ViewTest::BuildPanes(GQXMUMainView& view) {
  view.CreateToolRow(mToolRowParent);
  view.CreateUpperPane(mUpperParent);
  view.CreateLowerPane(mLowerParent);
}

// The condition is tested before the clock, so one that already holds gives true without a signal
// being sent. The deadline is looked at only between rounds, so a slow condition can run past it.
bool ViewTest::Pump(const std::function<bool()>& condition, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    GSendRepeaterSignal();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
