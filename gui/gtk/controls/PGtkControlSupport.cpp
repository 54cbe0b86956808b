#include "gui/gtk/controls/PGtkControlSupport.h"

#include "gui/core/NimUIInputRecords.h"
#include "gui/pane/NimUIPane.h"

namespace PGtkControlSupport {
NimUIRect NaturalRect(GtkWidget* widget) {
  if (widget == nullptr) return NimUIRect{};
  // The framework places a control through its size request, and GTK's own measure takes that
  // request as a floor: measured through it, a control once stretched across its row would ask
  // for that width from then on, and its page could never be narrower again. The control's kind
  // measures the control apart from any request.
  GtkWidgetClass* kind = GTK_WIDGET_GET_CLASS(widget);
  gint minimum = 0;
  gint width = 0;
  kind->get_preferred_width(widget, &minimum, &width);
  gint height = 0;
  if (gtk_widget_get_request_mode(widget) == GTK_SIZE_REQUEST_HEIGHT_FOR_WIDTH) {
    kind->get_preferred_height_for_width(widget, width, &minimum, &height);
  } else {
    kind->get_preferred_height(widget, &minimum, &height);
  }
  width += gtk_widget_get_margin_start(widget) + gtk_widget_get_margin_end(widget);
  height += gtk_widget_get_margin_top(widget) + gtk_widget_get_margin_bottom(widget);
  return NimUIRect{0, 0, height, width};
}

void ReportHit(NimUIPane* pane, uint32_t modifiers) {
  NimUIHitRecord hit;
  hit.item = 0;
  hit.modifiers = modifiers;
  pane->DoHitAction(hit);
}

PangoAttrList* WeightAttributes(PangoAttrList* current, int32_t weight) {
  PangoAttrList* list = current != nullptr ? pango_attr_list_copy(current) : pango_attr_list_new();
  if (weight == 0 || weight == 1) {
    pango_attr_list_change(list, pango_attr_weight_new(weight == 1 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL));
  }
  return list;
}

void MakeCompact(GtkWidget* button) {
  static GtkCssProvider* compact = [] {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, "button { padding: 0; min-width: 0; min-height: 0; }", -1, nullptr);
    return provider;
  }();
  gtk_style_context_add_provider(gtk_widget_get_style_context(button), GTK_STYLE_PROVIDER(compact),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

std::vector<GtkWidget*> Children(GtkWidget* widget) {
  std::vector<GtkWidget*> children;
  if (widget == nullptr || !GTK_IS_CONTAINER(widget)) return children;
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) { static_cast<std::vector<GtkWidget*>*>(data)->push_back(child); },
      &children);
  return children;
}
}  // namespace PGtkControlSupport
