#pragma once

#include "gui/core/NimUIApplicationModalLoopImp.h"
#include "gui/dialog/NimUIDialogImpFactory.h"

// The loop that runs while a modal window is open: a GLib main loop nested in the running ones,
// ended by an end queued behind the events already pending, or by the application's quit.
class PGtkModalLoopImp : public NimUIApplicationModalLoopImp {
 public:
  explicit PGtkModalLoopImp(NimUIApplicationModalLoop* loop) : NimUIApplicationModalLoopImp(loop) {}
  int32_t Run() override;
  void End() override;
};

class PGtkDialogImpFactory : public NimUIDialogImpFactory {
 public:
  NimUIApplicationModalLoopImp* CreateModalLoopImp(NimUIApplicationModalLoop* loop) override;
  NimUIFileBrowserImp* CreateFileBrowserImp(NimUIFileBrowser* browser) override;
};
