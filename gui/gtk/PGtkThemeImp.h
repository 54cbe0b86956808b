#pragma once

#include <gtk/gtk.h>

#include "gui/theme/NimUIThemeImp.h"
#include "gui/theme/NimUIThemeImpFactory.h"

// The GTK look of a theme: the background and text colour of the panes that use it, taken from
// the GTK theme's named colours (window background, view background, selection). The list look
// shows a selected pane in the selection colour while it is enabled, in the window background
// otherwise.
class PGtkThemeImp : public NimUIThemeImp {
 public:
  enum class Look { kPlain, kList, kDialog, kDocument };

  PGtkThemeImp(NimUITheme* theme, Look look) : NimUIThemeImp(theme), mLook(look) {}

  void AttachToPane(NimUIPane*) override {}
  // Fills the pane with its background while it paints; otherwise asks for a repaint, which
  // does.
  void PaintBackground(NimUIPane* pane) override;
  int32_t GetMetric(int32_t) override { return 17; }
  NimUIThemeColor GetColor(int32_t) override { return NimUIThemeColor(1.0f, 0.0f, 0.0f); }

  virtual GdkRGBA GetBackgroundColor(const NimUIPane* pane) const;
  virtual GdkRGBA GetTextColor(const NimUIPane* pane) const;

  // The GTK theme's named colours the looks use: "theme_bg_color" (a dialog's face),
  // "theme_base_color" (a document's or list's background), "theme_selected_bg_color",
  // "theme_selected_fg_color" and "theme_fg_color".
  static GdkRGBA NamedColor(const char* name);
  // The GTK theme of a pane's theme, null when it has none.
  static PGtkThemeImp* OfPane(const NimUIPane* pane);

 private:
  Look mLook;
};

class PGtkThemeImpFactory : public NimUIThemeImpFactory {
 public:
  NimUIThemeImp* CreateDialogImp(NimUITheme* theme) override;
  NimUIThemeImp* CreateListImp(NimUITheme* theme) override;
  NimUIThemeImp* CreateDocumentWindowImp(NimUITheme* theme) override;
  // The file browser's panes are GTK's own; their theme has no look here.
  NimUIThemeImp* CreateFileBrowserImp(NimUITheme* theme) override;
};
