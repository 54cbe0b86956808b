#pragma once

#include <memory>

class NimUIPane;
class NimUIPaneImp;

// The factory of the native controls the list and tree views stand on, for the installed back
// end. Each creator takes the pane and answers a new imp bound to it, which the pane owns and
// casts to its kind's interface before it lets it create the control.
class NimUIViewImpFactory {
 public:
  virtual ~NimUIViewImpFactory() = default;

  // The imp also implements NimUIPaneListHeaderImp.
  virtual NimUIPaneImp* CreateListHeaderImp(NimUIPane* pane) = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUIViewImpFactory* Get();
  // Installs a back end's factory, deleting the previous one; null uninstalls.
  static void Install(std::unique_ptr<NimUIViewImpFactory> factory);
};
