#pragma once

#include <gtk/gtk.h>

#include <string>

#include "gui/dialog/NimUIFileBrowserImp.h"

// The file browser's chooser: GTK's file chooser dialog, modal over the owner (or the frame
// window), run in a loop of its own. Open, save and folder choosers; a folder chooser offers a new
// folder only for its kind that asks for it. The type list becomes the dialog's filters, one per
// type, in order.
class PGtkFileBrowserImp : public NimUIFileBrowserImp {
 public:
  explicit PGtkFileBrowserImp(NimUIFileBrowser* browser) : NimUIFileBrowserImp(browser) {}
  ~PGtkFileBrowserImp() override;

  void CloseChooser() override;
  // The dialog on the screen, null when none is (a test plays the user through it).
  static GtkFileChooser* GetShownChooser();
  // The chooser's filter for one type: its patterns separated by ";". "*" and "*.*" take every
  // file (names without a dot too); the others match a name without regard to case, as the
  // patterns of a file dialog do. A floating reference, as gtk_file_filter_new gives it.
  static GtkFileFilter* MakeFilter(const std::u16string& display, const std::u16string& patterns);

 protected:
  Answer ShowChooser(const Request& request) override;

 private:
  GtkWidget* mDialog = nullptr;
};
