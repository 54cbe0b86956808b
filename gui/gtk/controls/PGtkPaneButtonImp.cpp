/*
 * Backs a button pane with a GtkButton. Create adopts the widget and connects its click, which
 * comes back through HandleClicked as a hit on the pane. The text methods go straight to the
 * label; with no widget, SetText does nothing, GetText gives an empty text and the best size is an
 * empty rectangle.
 */
#include "gui/gtk/controls/PGtkPaneButtonImp.h"

#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"

void PGtkPaneButtonImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (superPane == nullptr) return;
  GtkWidget* button = gtk_button_new_with_label("");
  if (!AdoptWidget(button, superPane, rect)) return;
  // The handler gets this imp as a bare pointer, so the imp has to live as long as the button can
  // send clicks.
  g_signal_connect(button, "clicked", G_CALLBACK(HandleClicked), this);
}

void PGtkPaneButtonImp::HandleClicked(GtkButton*, gpointer data) {
  PGtkControlSupport::ReportHit(static_cast<PGtkPaneButtonImp*>(data)->GetPane());
}

void PGtkPaneButtonImp::SetDefault(bool isDefault) {
  mDefault = isDefault;
  GtkWidget* widget = GetWidget();
  if (widget == nullptr) return;
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  gtk_widget_set_can_default(widget, isDefault);
  // The theme marks the default button through its style class; the toplevel's Enter key stays
  // with the framework's command chain.
  if (isDefault) {
    gtk_style_context_add_class(style, GTK_STYLE_CLASS_DEFAULT);
  } else {
    gtk_style_context_remove_class(style, GTK_STYLE_CLASS_DEFAULT);
  }
}

void PGtkPaneButtonImp::SetText(const std::u16string& text) {
  if (GetWidget() != nullptr) gtk_button_set_label(GTK_BUTTON(GetWidget()), PGtkText::ToUtf8(text).c_str());
}

void PGtkPaneButtonImp::GetText(std::u16string* text) const {
  text->clear();
  if (GetWidget() == nullptr) return;
  const char* label = gtk_button_get_label(GTK_BUTTON(GetWidget()));
  if (label != nullptr) *text = PGtkText::FromUtf8(label);
}

void PGtkPaneButtonImp::GetBestRect(NimUIRect* rect) const { *rect = PGtkControlSupport::NaturalRect(GetWidget()); }
