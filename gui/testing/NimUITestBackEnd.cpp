/*
 * Switches the framework over to headless imps and back. Install drops the themes and managers
 * left over, puts the test factories in place and then resets state that would otherwise pass from
 * one test to the next. Uninstall drops the same singletons and replaces the factories with null.
 * The factory classes here only choose which test class is built for the framework object handed
 * in. GetApplicationImp finds a test imp only for an application whose imp came from these
 * factories, so Install has to run before the application is built.
 */
#include "gui/testing/NimUITestBackEnd.h"

#include <memory>

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIImpFactory.h"
#include "gui/cursor/NimUICursorManager.h"
#include "gui/cursor/NimUIDragManager.h"
#include "gui/menu/NimUIMenuImpFactory.h"
#include "gui/pane/NimUIPane.h"
#include "gui/testing/NimUITestControlImps.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestDrawingImps.h"
#include "gui/testing/NimUITestImageImps.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/testing/NimUITestMenuImps.h"
#include "gui/testing/NimUITestRepeaterImps.h"
#include "gui/testing/NimUITestTransferImps.h"
#include "gui/testing/NimUITestViewImps.h"
#include "gui/testing/NimUITestWindowMoves.h"
#include "gui/testing/NimUITestThemeImp.h"
#include "gui/theme/NimUITheme.h"
#include "gui/theme/NimUIThemeImpFactory.h"
#include "gui/view/NimUIViewImpFactory.h"

namespace {
// Each method hands out a new object by plain pointer; the factory keeps no hold on it and never
// deletes it.
class TestImpFactory : public NimUIImpFactory {
 public:
  NimUIApplicationImp* CreateApplicationImp(NimUIApplication* application) override {
    return new NimUITestApplicationImp(application);
  }
  NimUIWindowImp* CreateWindowImp(NimUIWindow* window) override { return new NimUITestWindowImp(window); }
  NimUIPaneImp* CreatePaneImp(NimUIPane* pane) override { return new NimUITestPaneImp(pane); }
  NimUIPaneImp* CreateContainingImp(NimUIPane* pane) override { return new NimUITestContainingImp(pane); }
  NimUIPaneImp* CreateWindowPaneImp(NimUIPane* pane) override { return new NimUITestWindowPaneImp(pane); }
  NimUICursorImp* CreateCursorImp() override { return new NimUITestCursorImp(); }
  NimUIDragManagerImp* CreateDragManagerImp(NimUIDragManager* manager) override {
    return new NimUITestDragManagerImp(manager);
  }
  NimUIScreenImp* CreateScreenImp() override { return new NimUITestScreenImp(); }
};

class TestMenuImpFactory : public NimUIMenuImpFactory {
 public:
  NimUIMenuImp* CreateMenuImp(NimUIMenu* menu) override { return new NimUITestMenuImp(menu); }
  // Items and separators share one imp class; the flag is false for an item and true for a
  // separator.
  NimUIMenuItemImp* CreateItemImp(NimUIMenuItem* item) override { return new NimUITestMenuItemImp(item, false); }
  NimUIMenuItemImp* CreateSeparatorImp(NimUIMenuItem* item) override { return new NimUITestMenuItemImp(item, true); }
  NimUIMenuBarImp* CreateMenuBarImp(NimUIMenuBar* bar) override { return new NimUITestMenuBarImp(bar); }
};

class TestThemeImpFactory : public NimUIThemeImpFactory {
 public:
  // One imp class serves all four themes, and the string passed is what tells them apart.
  NimUIThemeImp* CreateDialogImp(NimUITheme* theme) override { return new NimUITestThemeImp(theme, "dialog"); }
  NimUIThemeImp* CreateListImp(NimUITheme* theme) override { return new NimUITestThemeImp(theme, "list"); }
  NimUIThemeImp* CreateDocumentWindowImp(NimUITheme* theme) override {
    return new NimUITestThemeImp(theme, "document");
  }
  NimUIThemeImp* CreateFileBrowserImp(NimUITheme* theme) override {
    return new NimUITestThemeImp(theme, "filebrowser");
  }
};
}  // namespace

namespace NimUITestBackEnd {
void Install() {
  // The same three calls open Uninstall. Repeating them here means that themes and managers left
  // by a test that never uninstalled are dropped before the new factories go in, so that they are
  // not carried over with imps from an earlier factory.
  NimUITheme::DeleteBuiltInThemes();
  NimUICursorManager::Reset();
  NimUIDragManager::Reset();
  // Ownership of each factory moves into the call with the unique_ptr, so nothing here has to
  // delete it.
  NimUIImpFactory::Install(std::make_unique<TestImpFactory>());
  NimUIMenuImpFactory::Install(std::make_unique<TestMenuImpFactory>());
  NimUIThemeImpFactory::Install(std::make_unique<TestThemeImpFactory>());
  NimUIControlImpFactory::Install(std::make_unique<NimUITestControlImpFactory>());
  NimUIViewImpFactory::Install(std::make_unique<NimUITestViewImpFactory>());
  // The script and the counters are reached through static calls, not through one menu, so they
  // would outlive a single test's menus.
  NimUITestMenuImp::ClearScript();
  NimUITestMenuImp::ResetCounters();
  // Pane ids start over, so the ids a test sees do not depend on how many panes earlier tests
  // made.
  NimUIPane::ResetHighestPaneIDSeen();
  NimUITestScreenImp::Reset();
  // Turned on again in case an earlier test left screen updates off.
  NimUIPane::SetScreenUpdates(true);
  // Goes in before the images, because the press-and-hold timer of menu buttons runs on the
  // repeaters.
  NimUITestRepeaters::Install();
  NimUITestTransfer::Install();
  NimUITestDrawing::Install();
  NimUITestImages::Install();
  NimUITestDialogs::Install();
  NimUITestWindowMoves::Reset();
}

void Uninstall() {
  NimUITheme::DeleteBuiltInThemes();
  NimUICursorManager::Reset();
  NimUIDragManager::Reset();
  // From here on the framework has no test factory to build from, so panes, windows and menus of a
  // test should be gone or finished with by now.
  NimUIImpFactory::Install(nullptr);
  NimUIMenuImpFactory::Install(nullptr);
  NimUIThemeImpFactory::Install(nullptr);
  // The press-and-hold timer of menu buttons goes before the repeaters it runs on.
  NimUITestImages::Uninstall();
  NimUITestRepeaters::Uninstall();
  NimUITestTransfer::Uninstall();
  NimUITestDrawing::Uninstall();
  NimUITestDialogs::Uninstall();
  NimUITestWindowMoves::Reset();
  NimUIControlImpFactory::Install(nullptr);
  NimUIViewImpFactory::Install(nullptr);
}

NimUITestApplicationImp* GetApplicationImp(NimUIApplication* application) {
  // Null both for a null application and for one whose imp is of another class.
  return application != nullptr ? dynamic_cast<NimUITestApplicationImp*>(application->GetImp()) : nullptr;
}
}  // namespace NimUITestBackEnd
