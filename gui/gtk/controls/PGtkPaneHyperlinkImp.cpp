#include "gui/gtk/controls/PGtkPaneHyperlinkImp.h"

#include <algorithm>
#include <cmath>

#include "gui/control/NimUIPaneHyperlink.h"
#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkLoops.h"
#include "gui/gtk/PGtkPaneAccessible.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"

namespace {
// Each channel of the link colour (0 .. 1) as the 16-bit value Pango takes, from the 8-bit value
// the framework's colours come to (truncated).
guint16 Channel(float value) {
  const auto byte = static_cast<guint16>(static_cast<int32_t>(value * 255.0f) & 0xFF);
  return static_cast<guint16>(byte * 257);
}

// The relative luminance of a colour and the contrast of two, as the accessibility guidelines
// measure readability.
double Luminance(double red, double green, double blue) {
  const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double Contrast(double first, double second) {
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Text of normal size reads at 4.5:1 against its background.
constexpr double kReadableContrast = 4.5;

PGtkPaneHyperlinkImp::Opener gOpener = nullptr;
}  // namespace

void PGtkPaneHyperlinkImp::SetOpener(Opener opener) { gOpener = opener; }

void PGtkPaneHyperlinkImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (superPane == nullptr) return;
  GtkWidget* box = PGtkLinkBoxNew();
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_container_add(GTK_CONTAINER(box), label);
  gtk_widget_show(label);
  if (!AdoptWidget(box, superPane, rect)) return;
  g_signal_connect(box, "activate", G_CALLBACK(HandleActivate), this);
  mLabel = GTK_LABEL(label);
  ApplyLook();
}

void PGtkPaneHyperlinkImp::HandleActivate(GtkWidget*, gpointer data) {
  // A screen reader's click opens the link as the pointer's does: through the pane's hit.
  PGtkLoops::GuardedVoid([&] { PGtkControlSupport::ReportHit(static_cast<PGtkPaneHyperlinkImp*>(data)->GetPane()); });
}

void PGtkPaneHyperlinkImp::Attach() {
  PGtkPaneImp::Attach();
  ApplyLook();
}

void PGtkPaneHyperlinkImp::ApplyLook() {
  if (mLabel == nullptr) return;
  auto* link = dynamic_cast<NimUIPaneHyperlink*>(GetPane());
  const NimUIThemeColor color = link != nullptr ? link->GetTextColor() : NimUIThemeColor(0.0f, 0.0f, 192.0f / 255.0f);
  guint16 red = Channel(color.GetRed());
  guint16 green = Channel(color.GetGreen());
  guint16 blue = Channel(color.GetBlue());
  // A link colour chosen for a light window is unreadable on a dark theme's: the theme's own link
  // colour, made for its background, stands in where the chosen one does not read.
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(mLabel));
  GdkRGBA background;
  if (gtk_style_context_lookup_color(style, "theme_bg_color", &background) &&
      Contrast(Luminance(red / 65535.0, green / 65535.0, blue / 65535.0),
               Luminance(background.red, background.green, background.blue)) < kReadableContrast) {
    GdkRGBA themed;
    gtk_style_context_get_color(style, GTK_STATE_FLAG_LINK, &themed);
    red = static_cast<guint16>(themed.red * 65535.0);
    green = static_cast<guint16>(themed.green * 65535.0);
    blue = static_cast<guint16>(themed.blue * 65535.0);
  }
  PangoAttrList* list = pango_attr_list_new();
  pango_attr_list_insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  pango_attr_list_insert(list, pango_attr_foreground_new(red, green, blue));
  gtk_label_set_attributes(mLabel, list);
  pango_attr_list_unref(list);
}

void PGtkPaneHyperlinkImp::Redraw() {
  ApplyLook();
  if (GetWidget() != nullptr) gtk_widget_queue_draw(GetWidget());
}

void PGtkPaneHyperlinkImp::Open() {
  if (mTarget.empty()) return;
  if (gOpener != nullptr) {
    gOpener(mTarget);
    return;
  }
  const std::string target = PGtkText::ToUtf8(mTarget);
  // The desktop chooses the handler; a target it cannot open changes nothing here. The launch
  // finishes in the background and must not hold on to the window, which may be gone by then.
  GdkDisplay* display = gdk_display_get_default();
  GdkAppLaunchContext* context = display != nullptr ? gdk_display_get_app_launch_context(display) : nullptr;
  g_app_info_launch_default_for_uri_async(target.c_str(), context != nullptr ? G_APP_LAUNCH_CONTEXT(context) : nullptr,
                                          nullptr, nullptr, nullptr);
  if (context != nullptr) g_object_unref(context);
}

bool PGtkPaneHyperlinkImp::OnButtonRelease(const GdkEventButton* event, double v, double h) {
  const bool consumed = PGtkPaneImp::OnButtonRelease(event, v, h);
  GtkWidget* widget = GetWidget();
  if (event->button == 1 && widget != nullptr && gtk_widget_is_sensitive(widget) && v >= 0 && h >= 0 &&
      h < gtk_widget_get_allocated_width(widget) && v < gtk_widget_get_allocated_height(widget)) {
    PGtkControlSupport::ReportHit(GetPane());
  }
  return consumed;
}

void PGtkPaneHyperlinkImp::SetText(const std::u16string& text) {
  if (mLabel != nullptr) gtk_label_set_text(mLabel, PGtkText::ToUtf8(text).c_str());
}

void PGtkPaneHyperlinkImp::GetText(std::u16string* text) const {
  text->clear();
  if (mLabel != nullptr) *text = PGtkText::FromUtf8(gtk_label_get_text(mLabel));
}

void PGtkPaneHyperlinkImp::GetBestRect(NimUIRect* rect) const {
  std::u16string text;
  GetText(&text);
  if (text.empty()) {
    *rect = NimUIRect{0, 0, PGtkControlMetrics::TextHeight(GetWidget()), 1};
    return;
  }
  *rect = PGtkControlMetrics::MeasureControlText(text, mLabel != nullptr ? GTK_WIDGET(mLabel) : nullptr, 0);
}
