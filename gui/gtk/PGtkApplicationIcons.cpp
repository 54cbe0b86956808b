#include "gui/gtk/PGtkApplicationIcons.h"

#include <gtk/gtk.h>

#include <string>

#include "gui/resource/NimUIImageFiles.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileSpec.h"

void PGtkInstallApplicationIcons() {
  static bool installed = false;
  if (installed) return;
  GList* icons = nullptr;
  // The framework's alerts take the first icon of the list as the program's: 32 pixels, the size
  // of the theme's icons beside it.
  for (int size : {32, 16, 24, 48, 64, 128, 256}) {
    NimSys::NoxFileSpec file;
    if (!NimUIImageFiles::FindImageFile(&file, "ApplicationIcon" + std::to_string(size), std::string())) continue;
    std::u16string path;
    if (!file.getPath(path) || path.empty()) continue;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(NimSys::WideToUtf8(path).c_str(), nullptr);
    if (pixbuf != nullptr) icons = g_list_append(icons, pixbuf);
  }
  if (icons == nullptr) return;
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
  installed = true;
}
