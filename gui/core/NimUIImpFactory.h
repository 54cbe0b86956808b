#pragma once

#include <memory>

class NimUIApplication;
class NimUIApplicationImp;
class NimUICursorImp;
class NimUIDragManager;
class NimUIDragManagerImp;
class NimUIPane;
class NimUIPaneImp;
class NimUIScreenImp;
class NimUIWindow;
class NimUIWindowImp;

// The process-wide factory of platform implementation objects (imps): one creator per portable
// kind. Each creator takes the portable object and answers a new imp bound to it, which the caller
// owns; a pane casts its imp to its kind's interface (the containing imp, the window-pane imp)
// before it lets it create the native control. The back end in use is installed once at start-up
// (the GTK back end in the desktop program, the recording back end in tests).
class NimUIImpFactory {
 public:
  virtual ~NimUIImpFactory() = default;

  virtual NimUIApplicationImp* CreateApplicationImp(NimUIApplication* application) = 0;
  // The kind of platform window follows the window's attributes (MDI document, modal, floating,
  // modeless).
  virtual NimUIWindowImp* CreateWindowImp(NimUIWindow* window) = 0;
  virtual NimUIPaneImp* CreatePaneImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateContainingImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateWindowPaneImp(NimUIPane* pane) = 0;
  virtual NimUICursorImp* CreateCursorImp() = 0;
  virtual NimUIDragManagerImp* CreateDragManagerImp(NimUIDragManager* manager) = 0;
  virtual NimUIScreenImp* CreateScreenImp() = 0;

  // The installed factory; throws std::logic_error when no back end was installed, since nothing
  // could be shown.
  static NimUIImpFactory* Get();
  // Installs a back end's factory, deleting the previous one; null uninstalls.
  static void Install(std::unique_ptr<NimUIImpFactory> factory);
  static bool IsInstalled();
};
