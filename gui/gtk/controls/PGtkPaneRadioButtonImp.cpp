/*
 * Shows one on/off state through a group of two GTK radio buttons, of which only one is placed in
 * the pane. State set by the program and clicks by the user both store mState and then call Show,
 * which activates the matching member; a click also reports a hit.
 */
#include "gui/gtk/controls/PGtkPaneRadioButtonImp.h"

#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"

// The hidden member has no parent to own it, so the reference sunk in Create is given up here.
PGtkPaneRadioButtonImp::~PGtkPaneRadioButtonImp() {
  if (mOffMember != nullptr) {
    gtk_widget_destroy(mOffMember);
    g_object_unref(mOffMember);
  }
}

void PGtkPaneRadioButtonImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (superPane == nullptr) return;
  mOffMember = gtk_radio_button_new(nullptr);
  g_object_ref_sink(mOffMember);
  GtkWidget* button = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(mOffMember), "");
  if (!AdoptWidget(button, superPane, rect)) return;
  Show();
  g_signal_connect(button, "clicked", G_CALLBACK(HandleClicked), this);
}

// Activating one member turns the other off, and GTK emits "clicked" for either change. Without
// the block, switching the button off would run HandleClicked, which would set the state back to 1
// and report a hit.
void PGtkPaneRadioButtonImp::Show() {
  GtkWidget* widget = GetWidget();
  if (widget == nullptr || mOffMember == nullptr) return;
  g_signal_handlers_block_by_func(widget, reinterpret_cast<gpointer>(HandleClicked), this);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(mState == 1 ? widget : mOffMember), TRUE);
  g_signal_handlers_unblock_by_func(widget, reinterpret_cast<gpointer>(HandleClicked), this);
}

// Values outside 0 to 2 are ignored and the old state stays.
void PGtkPaneRadioButtonImp::SetState(int32_t state) {
  if (state < 0 || state > 2) return;
  mState = state;
  Show();
}

// A click leads to state 1, also from on or mixed. The state is stored before the hit is reported,
// so the pane reads the new one.
void PGtkPaneRadioButtonImp::HandleClicked(GtkButton*, gpointer data) {
  auto* self = static_cast<PGtkPaneRadioButtonImp*>(data);
  self->mState = 1;
  self->Show();
  PGtkControlSupport::ReportHit(self->GetPane());
}

void PGtkPaneRadioButtonImp::SetText(const std::u16string& text) {
  if (GetWidget() != nullptr) gtk_button_set_label(GTK_BUTTON(GetWidget()), PGtkText::ToUtf8(text).c_str());
}

void PGtkPaneRadioButtonImp::GetText(std::u16string* text) const {
  text->clear();
  if (GetWidget() == nullptr) return;
  const char* label = gtk_button_get_label(GTK_BUTTON(GetWidget()));
  if (label != nullptr) *text = PGtkText::FromUtf8(label);
}

void PGtkPaneRadioButtonImp::GetBestRect(NimUIRect* rect) const {
  *rect = PGtkControlSupport::NaturalRect(GetWidget());
}
