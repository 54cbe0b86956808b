#include "gui/gtk/controls/PGtkControlSupport.h"

#include "gui/core/NimUIInputRecords.h"
#include "gui/pane/NimUIPane.h"

namespace PGtkControlSupport {
NimUIRect NaturalRect(GtkWidget* widget) {
  if (widget == nullptr) return NimUIRect{};
  GtkRequisition natural;
  gtk_widget_get_preferred_size(widget, nullptr, &natural);
  return NimUIRect{0, 0, natural.height, natural.width};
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
}  // namespace PGtkControlSupport
