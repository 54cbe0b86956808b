/*
 * Keeps the check box's state in mState and makes the GTK widget follow it. SetState and a click
 * both change mState first and then call Show; a click alone goes on to report a hit.
 */
#include "gui/gtk/controls/PGtkPaneCheckBoxImp.h"

#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"

void PGtkPaneCheckBoxImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (superPane == nullptr) return;
  GtkWidget* box = gtk_check_button_new_with_label("");
  if (!AdoptWidget(box, superPane, rect)) return;
  g_signal_connect(box, "clicked", G_CALLBACK(HandleClicked), this);
}

void PGtkPaneCheckBoxImp::Show() {
  GtkWidget* widget = GetWidget();
  if (widget == nullptr) return;
  // Setting the toggle emits "clicked"; only the user's clicks are hits.
  g_signal_handlers_block_by_func(widget, reinterpret_cast<gpointer>(HandleClicked), this);
  gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(widget), mState == 2);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), mState == 1);
  g_signal_handlers_unblock_by_func(widget, reinterpret_cast<gpointer>(HandleClicked), this);
}

void PGtkPaneCheckBoxImp::SetState(int32_t state) {
  // Values other than 1 and 2 count as off, so 3 or -1 becomes 0.
  mState = state == 1 || state == 2 ? state : 0;
  Show();
}

void PGtkPaneCheckBoxImp::HandleClicked(GtkButton*, gpointer data) {
  auto* self = static_cast<PGtkPaneCheckBoxImp*>(data);
  // GTK has already flipped its own toggle by now: a mixed box (2, shown inactive) is active here,
  // mState becomes 0, and Show turns the toggle off again.
  self->mState = self->mState == 0 ? 1 : 0;
  self->Show();
  PGtkControlSupport::ReportHit(self->GetPane());
}

void PGtkPaneCheckBoxImp::SetText(const std::u16string& text) {
  if (GetWidget() != nullptr) gtk_button_set_label(GTK_BUTTON(GetWidget()), PGtkText::ToUtf8(text).c_str());
}

void PGtkPaneCheckBoxImp::GetText(std::u16string* text) const {
  text->clear();
  if (GetWidget() == nullptr) return;
  const char* label = gtk_button_get_label(GTK_BUTTON(GetWidget()));
  if (label != nullptr) *text = PGtkText::FromUtf8(label);
}

void PGtkPaneCheckBoxImp::GetBestRect(NimUIRect* rect) const { *rect = PGtkControlSupport::NaturalRect(GetWidget()); }
