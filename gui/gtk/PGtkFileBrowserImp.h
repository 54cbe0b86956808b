#pragma once

#include <gtk/gtk.h>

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

 protected:
  Answer ShowChooser(const Request& request) override;

 private:
  GtkWidget* mDialog = nullptr;
};
