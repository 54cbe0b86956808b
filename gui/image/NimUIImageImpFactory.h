#pragma once

#include <memory>

class NimUIPane;
class NimUIPaneImp;

// The factory of the image controls of the installed back end. Each creator takes the pane and
// answers a new imp bound to it, which the pane owns.
class NimUIImageImpFactory {
 public:
  virtual ~NimUIImageImpFactory() = default;

  // The imp also implements NimUIPaneImageButtonImp.
  virtual NimUIPaneImp* CreateImageButtonImp(NimUIPane* pane) = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUIImageImpFactory* Get();
  // Installs a back end's factory, deleting the previous one; null uninstalls.
  static void Install(std::unique_ptr<NimUIImageImpFactory> factory);
};
