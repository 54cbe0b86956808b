/*
 * Shows text in a GtkLabel and measures it for the pane. The full text is kept in mText, and both
 * measuring methods run on fresh Pango layouts of it, so shortening in the label does not affect
 * the sizes. Their results are cached, and the setters that change text, weight, alignment,
 * wrapping or truncation clear the cache first. A handler on the label's size allocation sets the
 * vertical position of the text.
 */
#include "gui/gtk/controls/PGtkPaneStaticTextImp.h"

#include <algorithm>

#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/pane/NimUIPane.h"

namespace {
GtkLabel* LabelOf(GtkWidget* widget) { return widget != nullptr ? GTK_LABEL(widget) : nullptr; }

// The height of a one-line native control (a text field; choices and push buttons match it) in
// the theme.
int ControlRowHeight() {
  static int height = 0;
  // A result of 1 or less is not taken as final, so the theme is asked again on the next call.
  if (height <= 1) height = PGtkControlMetrics::ThemeMinimum(gtk_entry_new, false);
  return height;
}

// A caption of one line in a row of one-line controls (a field's label in a form) stands on their
// text's line: the controls centre their text in their height, so the caption centres its line in
// the first control's height of its rectangle, which also puts the caption of a column of rows
// on its first row's line. A text of several lines starts at the top.
void PlaceTextLine(GtkWidget* widget, GdkRectangle* allocation, gpointer) {
  GtkLabel* label = GTK_LABEL(widget);
  PangoLayout* layout = gtk_label_get_layout(label);
  float yalign = 0.0f;
  if (layout != nullptr && pango_layout_get_line_count(layout) == 1) {
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    const int band = std::min(allocation->height, ControlRowHeight());
    // The label puts yalign times its free height above the text. With an allocation of 60, a
    // control height of 34 and a line of 17, the offset is (34 - 17) / 2 = 8 and yalign is 8 / 43,
    // which gives back 8 pixels. The test also keeps the divisor above zero, since the band is
    // never taller than the allocation.
    if (band > height)
      yalign = static_cast<float>((band - height) / 2) / static_cast<float>(allocation->height - height);
  }
  if (gtk_label_get_yalign(label) != yalign) gtk_label_set_yalign(label, yalign);
}
}  // namespace

void PGtkPaneStaticTextImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (superPane == nullptr) return;
  GtkWidget* label = gtk_label_new(nullptr);
  if (!AdoptWidget(label, superPane, rect)) return;
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  g_signal_connect(label, "size-allocate", G_CALLBACK(PlaceTextLine), nullptr);
  SetCaptureMouse(true);
}

void PGtkPaneStaticTextImp::ClearCache() {
  mBest = NimUIRect{};
  mCachedWidth = 0;
  mCachedHeight = 0;
}

void PGtkPaneStaticTextImp::SetTruncation(int32_t mode) {
  ClearCache();
  mTruncation = mode;
  GtkLabel* label = LabelOf(GetWidget());
  if (label == nullptr) return;
  // Modes other than 1 and 2 show the text without shortening.
  PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
  if (mode == 1) ellipsize = PANGO_ELLIPSIZE_MIDDLE;
  if (mode == 2) ellipsize = PANGO_ELLIPSIZE_END;
  gtk_label_set_ellipsize(label, ellipsize);
}

void PGtkPaneStaticTextImp::SetAlignment(int32_t alignment) {
  ClearCache();
  mAlignment = alignment;
  GtkLabel* label = LabelOf(GetWidget());
  if (label == nullptr) return;
  float x = 0.0f;
  GtkJustification justify = GTK_JUSTIFY_LEFT;
  if (alignment == 1) {
    x = 0.5f;
    justify = GTK_JUSTIFY_CENTER;
  } else if (alignment == 2) {
    x = 1.0f;
    justify = GTK_JUSTIFY_RIGHT;
  }
  // Both settings are needed: xalign places the text block in the label, while the justification
  // lines up the lines of a multi-line text with each other.
  gtk_label_set_xalign(label, x);
  gtk_label_set_justify(label, justify);
}

void PGtkPaneStaticTextImp::SetWordWrap(bool wrap) {
  ClearCache();
  mWordWrap = wrap;
  GtkLabel* label = LabelOf(GetWidget());
  if (label == nullptr) return;
  gtk_label_set_line_wrap(label, wrap);
  gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
  SetAlignment(mAlignment);
}

void PGtkPaneStaticTextImp::SetSelectable(bool selectable) {
  GtkLabel* label = LabelOf(GetWidget());
  // The cache is kept, since being selectable plays no part in the measuring.
  if (label != nullptr) gtk_label_set_selectable(label, selectable);
}

void PGtkPaneStaticTextImp::SetFontWeight(int32_t weight) {
  ClearCache();
  GtkLabel* label = LabelOf(GetWidget());
  if (label == nullptr) return;
  // Built from the label's present attributes and owned here; the label takes its own reference,
  // so this one is released. The measuring methods read the attributes back from the label, so the
  // weight counts in the sizes.
  PangoAttrList* list = PGtkControlSupport::WeightAttributes(gtk_label_get_attributes(label), weight);
  gtk_label_set_attributes(label, list);
  pango_attr_list_unref(list);
}

void PGtkPaneStaticTextImp::SetText(const std::u16string& text) {
  ClearCache();
  mText = text;
  GtkLabel* label = LabelOf(GetWidget());
  if (label != nullptr) gtk_label_set_text(label, PGtkText::ToUtf8(text).c_str());
}

// Gives the height the text needs when wrapped to this width, even if word wrap is off for the
// label. The last answer is reused for the same width; a cached height of 0 means there is none.
// Empty text gets the height of one line.
int32_t PGtkPaneStaticTextImp::HeightForWidth(int32_t width) {
  if (width == mCachedWidth && mCachedHeight != 0) return mCachedHeight;
  GtkWidget* widget = GetWidget();
  int32_t height = 0;
  if (widget != nullptr && !mText.empty()) {
    // Measured on a wrapping layout of the full text, whatever the label shows now.
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, PGtkText::ToUtf8(mText).c_str());
    pango_layout_set_attributes(layout, gtk_label_get_attributes(GTK_LABEL(widget)));
    // Pango counts in units of 1/PANGO_SCALE pixel, so pixel widths are scaled up before they are
    // set.
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    int pixelWidth = 0;
    int pixelHeight = 0;
    pango_layout_get_pixel_size(layout, &pixelWidth, &pixelHeight);
    g_object_unref(layout);
    height = pixelHeight;
  } else {
    height = PGtkControlMetrics::TextHeight(widget);
  }
  mCachedWidth = width;
  mCachedHeight = height;
  return height;
}

void PGtkPaneStaticTextImp::GetBestRect(NimUIRect* rect) const {
  // A cached size counts only when both sides are nonzero, so the cleared rectangle means not yet
  // measured.
  if (mBest.Height() != 0 && mBest.Width() != 0) {
    *rect = mBest;
    return;
  }
  GtkWidget* widget = GetWidget();
  // Empty text still takes the height of one line, with a width of 1, and is not cached.
  if (mText.empty()) {
    *rect = NimUIRect{0, 0, PGtkControlMetrics::TextHeight(widget), 1};
    return;
  }
  PangoLayout* layout =
      widget != nullptr ? gtk_widget_create_pango_layout(widget, PGtkText::ToUtf8(mText).c_str()) : nullptr;
  if (layout == nullptr) {
    *rect = NimUIRect{};
    return;
  }
  pango_layout_set_attributes(layout, gtk_label_get_attributes(GTK_LABEL(widget)));
  if (mWordWrap) {
    pango_layout_set_width(layout, GetPane()->GetFrame().Width() * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  // Wrapped text reports the frame's width instead of the measured one, which can be smaller
  // because lines break between words. So only the height adapts to the text.
  if (mWordWrap) width = GetPane()->GetFrame().Width();
  mBest = NimUIRect{0, 0, height, width};
  *rect = mBest;
}
