/*
 * Builds a search field from a box holding a menu button, a text entry and a cancel button, placed
 * by hand from the stored rectangle. Typing marks the field as being edited and reports to the
 * pane; text set by the program does neither. The first menu update waits for an idle callback,
 * which must be cancelled if the object goes earlier. The object holds its own references to the
 * three inner widgets and releases them in its destructor.
 */
#include "gui/gtk/controls/PGtkPaneSearchFieldImp.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>

#include "gui/control/NimUIPaneSearchField.h"
#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"

namespace {
// Sinking the floating reference gives the caller a reference of its own, so the pointer stays
// valid even if the box lets go of the button. A click does not take the focus, which can
// therefore stay in the entry.
GtkWidget* KeptButton(const char* label) {
  GtkWidget* button = gtk_button_new_with_label(label);
  gtk_widget_set_focus_on_click(button, FALSE);
  PGtkControlSupport::MakeCompact(button);
  return GTK_WIDGET(g_object_ref_sink(button));
}

// Undoes what Create set up for one inner widget. Handlers go first, so that nothing calls the
// owner during removal; the held reference goes last, because the widget must survive being taken
// from its parent. A widget that has no parent is just unreferenced.
void Release(GtkWidget** widget, gpointer owner) {
  if (*widget == nullptr) return;
  g_signal_handlers_disconnect_matched(*widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, owner);
  GtkWidget* parent = gtk_widget_get_parent(*widget);
  if (parent != nullptr) gtk_container_remove(GTK_CONTAINER(parent), *widget);
  g_object_unref(*widget);
  *widget = nullptr;
}
}  // namespace

void PGtkPaneSearchFieldImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  mRect = rect;
  // Without a box the inner widgets stay null, which the other methods check for.
  if (!CreateBox(superPane, rect)) return;
  mMenuButton = KeptButton("\u25BE");
  g_signal_connect(mMenuButton, "clicked", G_CALLBACK(HandleMenuClicked), this);
  AdoptInnerWidget(mMenuButton);
  PGtkPaneBoxPlace(GetWidget(), mMenuButton, 0, 0, kButtonWidth, std::max(1, rect.Height()));
  // The cancel button is made hidden now: a button added to the box once it is on the screen
  // would not get the pointer's presses.
  mCancelButton = KeptButton("\u00D7");
  g_signal_connect(mCancelButton, "clicked", G_CALLBACK(HandleCancelClicked), this);
  AdoptInnerWidget(mCancelButton);
  PGtkPaneBoxPlace(GetWidget(), mCancelButton, 0, 0, kButtonWidth, std::max(1, rect.Height()));
  mEntry = GTK_WIDGET(g_object_ref_sink(gtk_entry_new()));
  gtk_entry_set_has_frame(GTK_ENTRY(mEntry), FALSE);
  g_signal_connect(mEntry, "changed", G_CALLBACK(HandleChanged), this);
  AdoptInnerWidget(mEntry);
  // A provisional place and size; the Layout call below gives the entry its real one.
  PGtkPaneBoxPlace(GetWidget(), mEntry, kButtonWidth, 0, 1, 1);
  gtk_widget_show(mEntry);
  Layout();
  // The pane is not built yet; its search menu is asked for once the main loop runs again.
  mFirstUpdate = g_idle_add(HandleFirstUpdate, this);
}

PGtkPaneSearchFieldImp::~PGtkPaneSearchFieldImp() {
  // The idle callback holds a plain pointer to this object and would otherwise run after it is
  // gone.
  if (mFirstUpdate != 0) g_source_remove(mFirstUpdate);
  Release(&mCancelButton, this);
  Release(&mMenuButton, this);
  Release(&mEntry, this);
}

gboolean PGtkPaneSearchFieldImp::HandleFirstUpdate(gpointer data) {
  auto* self = static_cast<PGtkPaneSearchFieldImp*>(data);
  // Cleared because the source ends with this call, so the destructor must not remove it again.
  self->mFirstUpdate = 0;
  self->RefreshMenu();
  self->Layout();
  return G_SOURCE_REMOVE;
}

// Room for both buttons is kept whether or not they are visible, so the entry neither moves nor
// resizes when one appears. Sizes are held to at least 1 for a field that is too small.
void PGtkPaneSearchFieldImp::Layout() {
  GtkWidget* box = GetWidget();
  if (box == nullptr) return;
  const int32_t width = mRect.Width();
  const int32_t height = std::max(1, mRect.Height());
  if (mCancelButton != nullptr) PGtkPaneBoxPlace(box, mCancelButton, width - kButtonWidth, 0, kButtonWidth, height);
  if (mMenuButton != nullptr) PGtkPaneBoxPlace(box, mMenuButton, 0, 0, kButtonWidth, height);
  if (mEntry != nullptr) {
    PGtkPaneBoxPlace(box, mEntry, kButtonWidth, 0, std::max(1, width - 2 * kButtonWidth), height);
  }
}

void PGtkPaneSearchFieldImp::SetBounds(const NimUIRect& rect) {
  PGtkPaneImp::SetBounds(rect);
  // Layout reads mRect, so the new rectangle is stored before it runs.
  mRect = rect;
  Layout();
}

void PGtkPaneSearchFieldImp::ShowCancelButton(bool show) {
  mCancelShown = show;
  if (mCancelButton != nullptr) gtk_widget_set_visible(mCancelButton, show);
  Layout();
}

// The menu button is visible only while the pane has search menu items.
void PGtkPaneSearchFieldImp::UpdateMenuButton() {
  auto* field = dynamic_cast<NimUIPaneSearchField*>(GetPane());
  if (field == nullptr || mMenuButton == nullptr) return;
  gtk_widget_set_visible(mMenuButton, !field->GetSearchMenuItems().empty());
}

// The pane updates its menu first, because the button's visibility is decided from the resulting
// items.
void PGtkPaneSearchFieldImp::RefreshMenu() {
  if (auto* field = dynamic_cast<NimUIPaneSearchField*>(GetPane())) field->UpdateSearchMenu();
  UpdateMenuButton();
}

void PGtkPaneSearchFieldImp::SetPrompt(const std::u16string& text) {
  // Kept beside the entry's placeholder because GetBestRect measures it.
  mPrompt = text;
  if (mEntry != nullptr) gtk_entry_set_placeholder_text(GTK_ENTRY(mEntry), PGtkText::ToUtf8(text).c_str());
}

void PGtkPaneSearchFieldImp::EndEditing() {
  if (mEntry != nullptr) {
    // Ending the editing is not an edit: the text just goes.
    g_signal_handlers_block_by_func(mEntry, reinterpret_cast<gpointer>(HandleChanged), this);
    gtk_entry_set_text(GTK_ENTRY(mEntry), "");
    g_signal_handlers_unblock_by_func(mEntry, reinterpret_cast<gpointer>(HandleChanged), this);
    // The focus moves to the field's own box, so the prompt shows again.
    if (gtk_widget_has_focus(mEntry)) gtk_widget_grab_focus(GetWidget());
  }
  // Cleared at the end, so the flag is off whatever the focus change above set off.
  mEditing = false;
}

// Without the block, text set by the program would count as typing: HandleChanged would mark the
// field as edited and report ValueEdited.
void PGtkPaneSearchFieldImp::SetText(const std::u16string& text) {
  if (mEntry == nullptr) return;
  g_signal_handlers_block_by_func(mEntry, reinterpret_cast<gpointer>(HandleChanged), this);
  gtk_entry_set_text(GTK_ENTRY(mEntry), PGtkText::ToUtf8(text).c_str());
  g_signal_handlers_unblock_by_func(mEntry, reinterpret_cast<gpointer>(HandleChanged), this);
}

void PGtkPaneSearchFieldImp::GetText(std::u16string* text) const {
  text->clear();
  if (mEntry != nullptr) *text = PGtkText::FromUtf8(gtk_entry_get_text(GTK_ENTRY(mEntry)));
}

// The height follows the text height. The width is 100 without prompts, otherwise the wider prompt
// plus 52: prompts of 80 and 120 give 172, so either one fits without a resize.
void PGtkPaneSearchFieldImp::GetBestRect(NimUIRect* rect) const {
  GtkWidget* measured = mEntry != nullptr ? mEntry : GetWidget();
  const int32_t height = PGtkControlMetrics::ControlHeightForText(PGtkControlMetrics::TextHeight(measured));
  int32_t width = 100;
  if (!mPrompt.empty() || !mAlternatePrompt.empty()) {
    const int32_t prompt = PGtkControlMetrics::MeasureControlText(mPrompt, measured, 0).Width();
    const int32_t alternate = PGtkControlMetrics::MeasureControlText(mAlternatePrompt, measured, 0).Width();
    width = std::max({0, prompt, alternate}) + 52;
  }
  *rect = NimUIRect{0, 0, height, width};
}

// The base class sees every key first. Enter then reports a hit, which starts the pane's action,
// and Tab and Escape are reported as handled whatever the base class answered.
bool PGtkPaneSearchFieldImp::OnKeyPress(const GdkEventKey* event) {
  const bool handled = PGtkPaneImp::OnKeyPress(event);
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter) {
    PGtkControlSupport::ReportHit(GetPane());
    return true;
  }
  if (event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab || event->keyval == GDK_KEY_Escape) {
    return true;
  }
  return handled;
}

void PGtkPaneSearchFieldImp::OnFocusIn() {
  PGtkPaneImp::OnFocusIn();
  // Editing starts only when the entry itself has the focus, not when the box does, as after
  // EndEditing.
  if (mEntry != nullptr && gtk_widget_has_focus(mEntry)) mEditing = true;
}

void PGtkPaneSearchFieldImp::HandleChanged(GtkEditable*, gpointer data) {
  auto* self = static_cast<PGtkPaneSearchFieldImp*>(data);
  // Set before the report, so the field already counts as being edited while the pane handles
  // ValueEdited.
  self->mEditing = true;
  self->GetPane()->ValueEdited();
}

void PGtkPaneSearchFieldImp::HandleMenuClicked(GtkButton*, gpointer data) {
  if (auto* field = dynamic_cast<NimUIPaneSearchField*>(static_cast<PGtkPaneSearchFieldImp*>(data)->GetPane())) {
    field->MenuButtonPressed();
  }
}

// Cancelling empties the entry through EndEditing, which blocks the change handler, so no
// ValueEdited is reported from here.
void PGtkPaneSearchFieldImp::HandleCancelClicked(GtkButton*, gpointer data) {
  static_cast<PGtkPaneSearchFieldImp*>(data)->EndEditing();
}
