#pragma once

#include <memory>

class NimUITheme;
class NimUIThemeImp;

// The factory of platform theme imps of the installed back end, one creator per look.
class NimUIThemeImpFactory {
 public:
  virtual ~NimUIThemeImpFactory() = default;

  virtual NimUIThemeImp* CreateDialogImp(NimUITheme* theme) = 0;
  virtual NimUIThemeImp* CreateListImp(NimUITheme* theme) = 0;
  virtual NimUIThemeImp* CreateDocumentWindowImp(NimUITheme* theme) = 0;
  virtual NimUIThemeImp* CreateFileBrowserImp(NimUITheme* theme) = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUIThemeImpFactory* Get();
  static void Install(std::unique_ptr<NimUIThemeImpFactory> factory);
};
