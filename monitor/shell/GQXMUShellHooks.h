#pragma once

#include <functional>
#include <memory>

class GPathName;
class GQXMUMainView;
class NimUIPane;
template <class T>
class GTable;

// The monitor's start-up creates objects that other parts of the user interface provide (the
// preferences manager, the about box, the help menu, the quick start, the settings lock window,
// the main views). Each part installs its hooks here before the application starts; a hook left
// empty makes its step do nothing, so the shell starts and stops on its own.
struct GQXMUShellHooks {
  // The about box and splash layer with the update-check dialog object.
  std::function<void()> startAboutLayer;
  std::function<void()> stopAboutLayer;
  // Shows the splash screen while the task runs, and until its display time has passed.
  std::function<void(const std::function<void()>& task)> showSplashWhile;
  // The language-change observer of the preferences tool.
  std::function<void()> createLanguageObserver;
  std::function<void()> deleteLanguageObserver;
  // The preferences manager (GQXMUPrefsMgr).
  std::function<void()> createPrefsMgr;
  std::function<void()> deletePrefsMgr;
  // The about manager (GQXMUAboutMgr).
  std::function<void()> createAboutMgr;
  std::function<void()> deleteAboutMgr;
  // The help-menu handler and the update idler.
  std::function<void()> createHelpMenu;
  std::function<void()> deleteHelpMenu;
  // Around the main event loop: the back end may need work of its own while the loop runs.
  std::function<void()> willRunMainLoop;
  std::function<void()> didRunMainLoop;
  // The quick-start check, when the main window first shows.
  std::function<void()> runQuickStart;
  // The three main views in index order (hot folders, progress, history), in place of the
  // monitor's own.
  std::function<std::shared_ptr<GQXMUMainView>(int index)> createMainView;
  // The settings lock of a window's root pane, and its "Lock Settings" window.
  std::function<void(NimUIPane* pane)> registerLockedReceiver;
  std::function<void(NimUIPane* pane)> unregisterLockedReceiver;
  std::function<void()> showLockSettingsWindow;
  // In place of the hot folder view's import of dropped or handed-over files.
  std::function<void(const GTable<GPathName>& paths)> importFiles;
};

// The process's hooks.
GQXMUShellHooks& GetShellHooks();
