/*
 * Runs a push button in a custom-drawn pane box, with a GTK theme face as the fallback when the
 * button has no state image. The stored title feeds the accessible name, the measured size and the
 * painted caption. Measuring and painting both build short-lived style contexts through
 * NewButtonContext, so the size asked for matches the face drawn. The focus ring is added after
 * the base class has drawn.
 */
#include "gui/gtk/controls/PGtkPaneImageButtonImp.h"

#include <algorithm>

#include "gui/gtk/PGtkText.h"
#include "gui/image/NimUIPaneImageButton.h"

void PGtkPaneImageButtonImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (CreateBox(superPane, rect)) SetCaptureMouse(true);
}

void PGtkPaneImageButtonImp::Attach() {
  PGtkPaneImp::Attach();
  // A title set before the widget existed was only stored, so the name is applied again here.
  ApplyAccessibleName();
}

void PGtkPaneImageButtonImp::SetTitle(const std::u16string& title) {
  mTitle = title;
  ApplyAccessibleName();
}

void PGtkPaneImageButtonImp::ApplyAccessibleName() {
  GtkWidget* widget = GetWidget();
  if (widget == nullptr) return;
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  if (accessible == nullptr) return;
  atk_object_set_role(accessible, ATK_ROLE_PUSH_BUTTON);
  atk_object_set_name(accessible, PGtkText::ToUtf8(mTitle).c_str());
}

GtkStyleContext* PGtkPaneImageButtonImp::NewButtonContext(bool label) const {
  GtkWidget* widget = GetWidget();
  // The widget owns its path, so a copy is extended. Theme rules match on the node names "button"
  // and "label"; position -1 names the element just appended.
  GtkWidgetPath* path = gtk_widget_path_copy(gtk_widget_get_path(widget));
  gtk_widget_path_append_type(path, GTK_TYPE_BUTTON);
  gtk_widget_path_iter_set_object_name(path, -1, "button");
  if (label) {
    gtk_widget_path_append_type(path, GTK_TYPE_LABEL);
    gtk_widget_path_iter_set_object_name(path, -1, "label");
  }
  GtkStyleContext* context = gtk_style_context_new();
  gtk_style_context_set_path(context, path);
  // The parent context supplies inherited properties, such as the text colour, where the theme's
  // button rules set none.
  gtk_style_context_set_parent(context, gtk_widget_get_style_context(widget));
  gtk_style_context_set_scale(context, gtk_widget_get_scale_factor(widget));
  gtk_widget_path_unref(path);
  return context;
}

// An empty title or a missing widget yields an empty rectangle. Otherwise padding and border
// surround the text: text 60 by 17 with padding 8 at the sides, 4 above and below, and a border of
// 1 gives 78 by 27.
void PGtkPaneImageButtonImp::GetBestRect(NimUIRect* rect) const {
  *rect = NimUIRect{};
  GtkWidget* widget = GetWidget();
  if (widget == nullptr || mTitle.empty()) return;
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, PGtkText::ToUtf8(mTitle).c_str());
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  GtkStyleContext* context = NewButtonContext(false);
  const GtkStateFlags state = gtk_style_context_get_state(context);
  GtkBorder padding;
  GtkBorder border;
  gtk_style_context_get_padding(context, state, &padding);
  gtk_style_context_get_border(context, state, &border);
  g_object_unref(context);
  width += padding.left + padding.right + border.left + border.right;
  height += padding.top + padding.bottom + border.top + border.bottom;
  *rect = NimUIRect{0, 0, height, width};
}

void PGtkPaneImageButtonImp::DrawPane(const NimUIRect& rect) {
  auto* button = dynamic_cast<NimUIPaneImageButton*>(GetPane());
  cairo_t* cr = GetPaintContext();
  if (button == nullptr || cr == nullptr || button->GetStateImage() != nullptr) {
    PGtkPaneImp::DrawPane(rect);
    return;
  }
  GtkWidget* widget = GetWidget();
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  int flags = GTK_STATE_FLAG_NORMAL;
  if (!button->IsEnabled()) flags |= GTK_STATE_FLAG_INSENSITIVE;
  if (button->GetState() == NimUIPaneImageButton::kOver) flags |= GTK_STATE_FLAG_PRELIGHT;
  // Pressed carries the hover flag too, so theme rules for either state apply.
  if (button->GetState() == NimUIPaneImageButton::kPressed) flags |= GTK_STATE_FLAG_PRELIGHT | GTK_STATE_FLAG_ACTIVE;
  if (gtk_widget_has_visible_focus(widget)) flags |= GTK_STATE_FLAG_FOCUSED;
  const auto state = static_cast<GtkStateFlags>(flags);

  GtkStyleContext* face = NewButtonContext(false);
  gtk_style_context_set_state(face, state);
  // The background goes first, or it would cover the frame.
  gtk_render_background(face, cr, 0, 0, width, height);
  gtk_render_frame(face, cr, 0, 0, width, height);
  g_object_unref(face);

  GtkStyleContext* text = NewButtonContext(true);
  gtk_style_context_set_state(text, state);
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, PGtkText::ToUtf8(mTitle).c_str());
  int textWidth = 0;
  int textHeight = 0;
  pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
  // Centres the title: 60 pixels of text in a width of 100 start at 20. Text wider than the button
  // starts at 0, so its beginning stays visible.
  gtk_render_layout(text, cr, std::max(0, (width - textWidth) / 2), std::max(0, (height - textHeight) / 2), layout);
  g_object_unref(layout);
  g_object_unref(text);
}

bool PGtkPaneImageButtonImp::OnDraw(cairo_t* cr) {
  const bool consumed = PGtkPaneImp::OnDraw(cr);
  GtkWidget* widget = GetWidget();
  if (widget != nullptr && gtk_widget_has_visible_focus(widget)) {
    // Where the keys go shows, on images as on the plain face.
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    // The ring sits one pixel inside the edge, 98 by 28 in a 100 by 30 button; the clamp keeps
    // tiny widgets from negative sizes.
    gtk_render_focus(gtk_widget_get_style_context(widget), cr, 1, 1, std::max(0, width - 2), std::max(0, height - 2));
  }
  return consumed;
}
