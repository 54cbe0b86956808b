/*
 * Measures text with Pango in a widget's font, or in the default screen's context when the widget
 * is null, and turns line heights into control heights. A throwaway widget gives the theme's own
 * minimum sizes. The ampersand helpers both go through one left-to-right replace.
 */
#include "gui/gtk/PGtkControlMetrics.h"

#include "gui/gtk/PGtkText.h"

namespace PGtkControlMetrics {
namespace {
// The caller owns the layout and must unref it. Without a widget the context is created here; the
// layout keeps its own reference to it, so ours is dropped at once.
PangoLayout* LayoutFor(GtkWidget* widget, const std::u16string& text) {
  PangoLayout* layout = nullptr;
  if (widget != nullptr) {
    layout = gtk_widget_create_pango_layout(widget, nullptr);
  } else {
    PangoContext* context = gdk_pango_context_get();
    layout = pango_layout_new(context);
    g_object_unref(context);
  }
  const std::string utf8 = PGtkText::ToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  return layout;
}
}  // namespace

int32_t TextHeight(GtkWidget* widget) {
  PangoContext* context = widget != nullptr ? gtk_widget_get_pango_context(widget) : gdk_pango_context_get();
  PangoFontMetrics* metrics = pango_context_get_metrics(context, pango_context_get_font_description(context), nullptr);
  const int height = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  // Only the context from gdk_pango_context_get is ours to release; the widget's is borrowed.
  if (widget == nullptr) g_object_unref(context);
  return height;
}

int32_t ControlHeightForText(int32_t textHeight) { return textHeight + 8; }

int32_t ControlHeightForTextScaled(int32_t textHeight) {
  // A text height of 15 gives 23 * 11 = 253, plus 5 is 258, so 25; a height of 17 gives 275, then
  // 280, so 28.
  const int64_t product = static_cast<int64_t>(textHeight + 8) * 11;
  return static_cast<int32_t>((product + (product >= 0 ? 5 : -5)) / 10);
}

NimUIRect MeasureControlText(const std::u16string& text, GtkWidget* widget, int32_t width, int32_t alignment) {
  if (text.empty()) return NimUIRect{0, 0, 0, width};
  PangoLayout* layout = LayoutFor(widget, text);
  if (width > 0) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, alignment == 1   ? PANGO_ALIGN_CENTER
                                       : alignment == 2 ? PANGO_ALIGN_RIGHT
                                                        : PANGO_ALIGN_LEFT);
  }
  int measuredWidth = 0;
  int measuredHeight = 0;
  pango_layout_get_pixel_size(layout, &measuredWidth, &measuredHeight);
  g_object_unref(layout);
  return NimUIRect{0, 0, measuredHeight, width > 0 ? width : measuredWidth};
}

std::u16string ReplaceAll(const std::u16string& text, const std::u16string& from, const std::u16string& to) {
  if (from.empty()) return text;
  std::u16string result = text;
  // The search resumes past the inserted text; from its start, the "&&" put in for "&" would match
  // again for ever.
  for (size_t at = result.find(from); at != std::u16string::npos; at = result.find(from, at + to.size())) {
    result.replace(at, from.size(), to);
  }
  return result;
}

std::u16string EscapeAmpersands(const std::u16string& text) { return ReplaceAll(text, u"&", u"&&"); }

// Each pair becomes one, so "&&&&" gives "&&", and a lone "&" stays.
std::u16string UnescapeAmpersands(const std::u16string& text) { return ReplaceAll(text, u"&&", u"&"); }
int32_t ThemeMinimum(GtkWidget* (*make)(), bool width) {
  GtkWidget* widget = make();
  // Sinking the floating reference makes the widget ours, so the pointer stays valid after
  // gtk_widget_destroy until the unref.
  g_object_ref_sink(widget);
  gtk_widget_show(widget);
  gint minimum = 0;
  if (width)
    gtk_widget_get_preferred_width(widget, &minimum, nullptr);
  else
    gtk_widget_get_preferred_height(widget, &minimum, nullptr);
  gtk_widget_destroy(widget);
  g_object_unref(widget);
  return minimum > 1 ? minimum : 1;
}

}  // namespace PGtkControlMetrics
