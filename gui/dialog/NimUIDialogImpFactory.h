#pragma once

#include <memory>

class NimUIApplicationModalLoop;
class NimUIApplicationModalLoopImp;
class NimUIFileBrowser;
class NimUIFileBrowserImp;

// The factory of the platform parts of dialogs: the nested loop that runs while a modal window is
// open, and the system's file and folder chooser behind a file browser. The caller owns what it
// gets.
class NimUIDialogImpFactory {
 public:
  virtual ~NimUIDialogImpFactory() = default;

  virtual NimUIApplicationModalLoopImp* CreateModalLoopImp(NimUIApplicationModalLoop* loop) = 0;
  virtual NimUIFileBrowserImp* CreateFileBrowserImp(NimUIFileBrowser* browser) = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUIDialogImpFactory* Get();
  static void Install(std::unique_ptr<NimUIDialogImpFactory> factory);
};
