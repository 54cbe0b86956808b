/*
 * Connects the shell to the concrete windows, managers and dialogs it uses by filling in its table
 * of hooks. Installing creates none of the managers: the lambdas run later, when the shell calls
 * them, and look up tools and windows at that time. Objects made through a create hook stay alive
 * until the matching delete hook, some in the file's own pointers and others behind functions such
 * as SetAboutMgr.
 */
#include "monitor/shell/GQXMUMonitorParts.h"

#include <memory>

#include "common/update/GLUpdateCheck.h"
#include "monitor/config/GQXMUEditorWindow.h"
#include "monitor/config/GQXMUImportHFWizard.h"
#include "monitor/config/GQXMULocking.h"
#include "monitor/config/GQXMUPreferencesOpener.h"
#include "monitor/config/GQXMUPrefsWindow.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/shell/GQXMUAboutMgr.h"
#include "monitor/shell/GQXMUHelpMenu.h"
#include "monitor/shell/GQXMUMainHotFolderView.h"
#include "monitor/shell/GQXMUMainWindow.h"
#include "monitor/shell/GQXMUQuickStart.h"
#include "monitor/shell/GQXMUShellHooks.h"
#include "monitor/shell/LanguageChangedPrefsObserver.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GabSplashScreen.h"
#include "monitor/widgets/GabStartup.h"
#include "monitor/widgets/GabUpdateCheckDialog.h"

namespace {

// The objects the start-up makes and the shut-down deletes through the hooks.
std::unique_ptr<LanguageChangedPrefsObserver> gLanguageObserver;
// Empty until createPrefsMgr runs and again after deletePrefsMgr; deleting without a manager does
// nothing.
std::unique_ptr<GQXMUPrefsMgr> gPrefsMgr;

// The hot folder view's editor windows and import wizard.
class MonitorHotFolderViewWindows : public GQXMUHotFolderViewWindows {
 public:
  GQXMUEditorWindow* OpenEditorWindow(EditorWindowListener* listener, GQXMTHotFolderEditor* editor) override {
    auto* window = new GQXMUEditorWindow(listener, editor);
    window->ShowAndActivate();
    return window;
  }
  void BringEditorWindowToFront(GQXMUEditorWindow* window) override { window->ShowAndActivate(); }
  // The body calls the free function with a leading ::, because the plain name would find this
  // member instead. GetMainWindow builds the main window if it does not exist yet.
  void RunImportWizard(const std::vector<GPathName>& paths, GTable<GQXMTExpandedHotfolder>& imported,
                       bool& openInEditors) override {
    ::RunImportWizard(GetMainWindow(), paths, imported, openInEditors);
  }
};

// A namespace-scope object, because GQXMUSetHotFolderViewWindows is given its address and the hot
// folder view may use it long after the installation.
MonitorHotFolderViewWindows gHotFolderViewWindows;

}  // namespace

void GQXMUInstallMonitorParts() {
  // The preferences tool and the hot folder manager tool: without them the monitor has no hot
  // folder list, no editor, no import and no preferences.
  InstallMonitorToolFactories();
  GQXMUShellHooks& hooks = GetShellHooks();
  hooks.startAboutLayer = [] {
    GabStartup();
    GLSetUpdateCheckDialog(new GabUpdateCheckDialog);  // owned there from now on
  };
  // Undoes the start in reverse order: the update-check dialog is withdrawn before the layer
  // beneath it shuts down.
  hooks.stopAboutLayer = [] {
    GLSetUpdateCheckDialog(nullptr);
    GabShutdown();
  };
  // The task runs either way; without a splash screen it is called directly, so start-up work is
  // not lost.
  hooks.showSplashWhile = [](const std::function<void()>& task) {
    if (GabSplashScreen* splash = GetSplashScreen()) {
      splash->ShowWhile(task);
    } else {
      task();
    }
  };
  hooks.createLanguageObserver = [] { gLanguageObserver = std::make_unique<LanguageChangedPrefsObserver>(); };
  hooks.deleteLanguageObserver = [] { gLanguageObserver.reset(); };
  hooks.createPrefsMgr = [] { gPrefsMgr = std::make_unique<GQXMUPrefsMgr>(); };
  hooks.deletePrefsMgr = [] { gPrefsMgr.reset(); };
  hooks.createAboutMgr = [] {
    GQXMTTools* tools = GetMonitorTools();
    // The tool pointer is read when the hook runs, so the tools should be created first; otherwise
    // the about manager is given a null command tool.
    SetAboutMgr(new GQXMUAboutMgr(tools != nullptr ? tools->mCommandStateTool : nullptr));
  };
  hooks.deleteAboutMgr = [] { SetAboutMgr(nullptr); };
  hooks.createHelpMenu = [] { StartHelpMenu(); };
  hooks.deleteHelpMenu = [] { StopHelpMenu(); };
  hooks.runQuickStart = [] { RunQuickStartCheck(); };
  hooks.registerLockedReceiver = [](NimUIPane* pane) { RegisterLockedReceiver(pane); };
  hooks.unregisterLockedReceiver = [](NimUIPane* pane) { UnregisterLockedReceiver(pane); };
  hooks.showLockSettingsWindow = [] { ShowLockSettingsWindow(); };
  GQXMUSetHotFolderViewWindows(&gHotFolderViewWindows);
  GQXMUSetPreferencesOpener([](int32_t page) {
    // A request made while there is no preferences manager is dropped silently.
    if (GQXMUPrefsMgr* manager = GQXMUPrefsMgr::GetInstance()) manager->OpenPreferences(page);
  });
}
