#include "gui/gtk/PGtkBackEnd.h"

#include <gtk/gtk.h>

#include <memory>

#include "gui/core/NimUIImpFactory.h"
#include "gui/cursor/NimUICursorManager.h"
#include "gui/cursor/NimUIDragManager.h"
#include "gui/dialog/NimUIDialogImpFactory.h"
#include "gui/menu/NimUIMenuImpFactory.h"
#include "gui/drawing/NimUIDrawingImpFactory.h"
#include "gui/repeater/NimUIRepeaterImpFactory.h"
#include "gui/gtk/PGtkApplicationActivation.h"
#include "gui/gtk/PGtkDrawingImps.h"
#include "gui/gtk/PGtkImpFactory.h"
#include "gui/gtk/PGtkLayoutCheck.h"
#include "gui/gtk/PGtkLoops.h"
#include "gui/gtk/PGtkMenuImps.h"
#include "gui/gtk/PGtkModalLoopImp.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkRepeaterImp.h"
#include "gui/gtk/PGtkThemeImp.h"
#include "gui/gtk/controls/PGtkControlImpFactory.h"
#include "gui/gtk/transfer/PGtkTransferImpFactory.h"
#include "gui/theme/NimUITheme.h"
#include "gui/tracker/ClickAndHoldHelper.h"

namespace PGtkBackEnd {
bool Install() {
  if (!gtk_init_check(nullptr, nullptr)) return false;
  // The native controls and the data transfer.
  PGtkControls::Install();
  PGtkTransfer::Install();
  NimUITheme::DeleteBuiltInThemes();
  NimUICursorManager::Reset();
  NimUIDragManager::Reset();
  PGtkPaneImp::ResetRememberedPoint();
  NimUIImpFactory::Install(std::make_unique<PGtkImpFactory>());
  NimUIThemeImpFactory::Install(std::make_unique<PGtkThemeImpFactory>());
  NimUIRepeaterImpFactory::Install(std::make_unique<PGtkRepeaterImpFactory>());
  NimUIDialogImpFactory::Install(std::make_unique<PGtkDialogImpFactory>());
  NimUIDrawingImpFactory::Install(std::make_unique<PGtkDrawingImpFactory>());
  NimUIMenuImpFactory::Install(std::make_unique<PGtkMenuImpFactory>());
  PGtkApplicationActivation::Install();
  PGtkLayoutCheck::StartFromEnvironment();
  return true;
}

void Uninstall() {
  PGtkLayoutCheck::Stop();
  PGtkApplicationActivation::Uninstall();
  PGtkControls::Uninstall();
  PGtkTransfer::Uninstall();
  NimUITheme::DeleteBuiltInThemes();
  NimUICursorManager::Reset();
  NimUIDragManager::Reset();
  NimUIImpFactory::Install(nullptr);
  NimUIThemeImpFactory::Install(nullptr);
  NimUIDialogImpFactory::Install(nullptr);
  NimUIDrawingImpFactory::Install(nullptr);
  NimUIMenuImpFactory::Install(nullptr);
  // The press-and-hold helper's timer goes before the repeaters it runs on.
  ClickAndHoldHelper::Reset();
  NimUIRepeaterImpFactory::Install(nullptr);
}

void Flush() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  if (PGtkLoops::CountRunning() == 0) PGtkLoops::RethrowParked();
}
}  // namespace PGtkBackEnd

// The leak checker of sanitizer builds asks every program for its built-in suppressions.
// fontconfig keeps the font patterns it caches for the life of the process and frees them only
// when asked to tear down, which GTK never does; GTK's own start formats a few names with
// vasprintf that live as long (the tree never calls vasprintf); GTK's file chooser keeps a buffer
// from GLib's allocator for the life of the process. Those blocks are the libraries', not ours (a
// stack through GLib ends at its allocator, as GLib keeps no frame pointers, so it cannot be told
// apart more finely). Any program with the GTK back end gets this list; without a sanitizer
// nothing calls it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libglib-2.0.so\n"
         "leak:__vasprintf_internal\n";
}
