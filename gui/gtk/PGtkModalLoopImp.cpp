/*
 * Runs the nested loops of modal windows through PGtkLoops, and makes the GTK side of portable
 * dialog objects.
 */
#include "gui/gtk/PGtkModalLoopImp.h"

#include "gui/gtk/PGtkFileBrowserImp.h"
#include "gui/gtk/PGtkLoops.h"

int32_t PGtkModalLoopImp::Run() {
  PGtkLoops::RunLoop();
  return 0;
}

// The call names no loop, so nested modal loops must be ended innermost first.
void PGtkModalLoopImp::End() { PGtkLoops::QueueEndInnermost(); }

NimUIApplicationModalLoopImp* PGtkDialogImpFactory::CreateModalLoopImp(NimUIApplicationModalLoop* loop) {
  return new PGtkModalLoopImp(loop);
}

NimUIFileBrowserImp* PGtkDialogImpFactory::CreateFileBrowserImp(NimUIFileBrowser* browser) {
  return new PGtkFileBrowserImp(browser);
}
