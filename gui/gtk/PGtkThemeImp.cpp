/*
 * Chooses a pane's colours from the look fixed when its theme implementation was built, and paints
 * its background with cairo. The factory methods pick the look, GetBackgroundColor and
 * GetTextColor turn it and, for lists, the pane's hilite state into a colour name, and NamedColor
 * resolves the name. PaintBackground fills at once only while the pane has a paint context.
 */
#include "gui/gtk/PGtkThemeImp.h"

#include <cstring>

#include "gui/gtk/PGtkPaneImp.h"
#include "gui/pane/NimUIPane.h"
#include "gui/theme/NimUITheme.h"

namespace {
struct Fallback {
  const char* name;
  GdkRGBA color;
};

// What a theme without these names gets: the colours of a plain light desktop.
const Fallback kFallbacks[] = {
    {"theme_bg_color", {0.941, 0.941, 0.941, 1.0}},    {"theme_base_color", {1.0, 1.0, 1.0, 1.0}},
    {"theme_selected_bg_color", {0.2, 0.6, 1.0, 1.0}}, {"theme_selected_fg_color", {1.0, 1.0, 1.0, 1.0}},
    {"theme_fg_color", {0.0, 0.0, 0.0, 1.0}},
};
}  // namespace

// Three steps, each overriding the last: opaque black, the fallback table, then the theme's own
// colour. A name in neither the table nor the theme thus stays black.
GdkRGBA PGtkThemeImp::NamedColor(const char* name) {
  GdkRGBA color{0.0, 0.0, 0.0, 1.0};
  for (const Fallback& fallback : kFallbacks) {
    if (std::strcmp(fallback.name, name) == 0) color = fallback.color;
  }
  // One context on the screen sees the theme's named colours; it lives as long as the program.
  static GtkStyleContext* context = nullptr;
  // Without a default screen no context is made, and a later call tries again.
  if (context == nullptr && gdk_screen_get_default() != nullptr) {
    context = gtk_style_context_new();
    gtk_style_context_set_screen(context, gdk_screen_get_default());
  }
  GdkRGBA looked{};
  if (context != nullptr && gtk_style_context_lookup_color(context, name, &looked)) color = looked;
  return color;
}

// Also null when the theme's implementation is of another class, which the cast finds out.
PGtkThemeImp* PGtkThemeImp::OfPane(const NimUIPane* pane) {
  NimUITheme* theme = pane != nullptr ? pane->GetTheme() : nullptr;
  return theme != nullptr ? dynamic_cast<PGtkThemeImp*>(theme->GetImp()) : nullptr;
}

GdkRGBA PGtkThemeImp::GetBackgroundColor(const NimUIPane* pane) const {
  switch (mLook) {
    case Look::kDialog:
      return NamedColor("theme_bg_color");
    case Look::kDocument:
    case Look::kPlain:
      return NamedColor("theme_base_color");
    case Look::kList:
      break;
  }
  // Only the list look gets this far and reads the pane, which must not be null here.
  const NimUIHiliteState& state = pane->GetHiliteState();
  if (!state.IsSelected()) return NamedColor("theme_base_color");
  return state.IsEnabled() ? NamedColor("theme_selected_bg_color") : NamedColor("theme_bg_color");
}

GdkRGBA PGtkThemeImp::GetTextColor(const NimUIPane* pane) const {
  if (mLook == Look::kList && pane->GetHiliteState().IsSelected()) return NamedColor("theme_selected_fg_color");
  return NamedColor("theme_fg_color");
}

void PGtkThemeImp::PaintBackground(NimUIPane* pane) {
  PGtkPaneImp* imp = PGtkPaneImp::FromPane(pane);
  if (imp == nullptr) return;
  cairo_t* cr = imp->GetPaintContext();
  if (cr == nullptr) {
    imp->Invalidate(nullptr);
    return;
  }
  const GdkRGBA color = GetBackgroundColor(pane);
  // Save and restore keep the colour set here from reaching later drawing on the same context.
  cairo_save(cr);
  gdk_cairo_set_source_rgba(cr, &color);
  // Only the frame's size counts; the fill starts at the context's origin, not at the frame's
  // place.
  cairo_rectangle(cr, 0, 0, pane->GetFrame().Width(), pane->GetFrame().Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

NimUIThemeImp* PGtkThemeImpFactory::CreateDialogImp(NimUITheme* theme) {
  return new PGtkThemeImp(theme, PGtkThemeImp::Look::kDialog);
}

NimUIThemeImp* PGtkThemeImpFactory::CreateListImp(NimUITheme* theme) {
  return new PGtkThemeImp(theme, PGtkThemeImp::Look::kList);
}

NimUIThemeImp* PGtkThemeImpFactory::CreateDocumentWindowImp(NimUITheme* theme) {
  return new PGtkThemeImp(theme, PGtkThemeImp::Look::kDocument);
}

NimUIThemeImp* PGtkThemeImpFactory::CreateFileBrowserImp(NimUITheme*) { return nullptr; }
