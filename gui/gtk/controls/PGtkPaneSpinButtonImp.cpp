/*
 * Puts two arrow buttons into a pane box and turns their clicks into steps of the pane. Both
 * buttons share one click handler, which tells them apart by pointer. Create makes them, Layout
 * places them again on each change of the bounds, and the destructor disconnects and releases
 * them.
 */
#include "gui/gtk/controls/PGtkPaneSpinButtonImp.h"

#include <algorithm>

#include "gui/control/NimUIPaneSpinButton.h"
#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/controls/PGtkControlSupport.h"

namespace {
// Returns a button with a reference owned by the caller, which Release gives back. A click leaves
// the keyboard focus where it was.
GtkWidget* ArrowButton(const char* arrow) {
  GtkWidget* button = gtk_button_new_with_label(arrow);
  gtk_widget_set_focus_on_click(button, FALSE);
  PGtkControlSupport::MakeCompact(button);
  return GTK_WIDGET(g_object_ref_sink(button));
}

void Release(GtkWidget* widget, gpointer owner) {
  if (widget == nullptr) return;
  g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, owner);
  g_object_unref(widget);
}
}  // namespace

void PGtkPaneSpinButtonImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  // Without a box both buttons stay null, which Layout and Release allow for.
  if (!CreateBox(superPane, rect)) return;
  mUp = ArrowButton("\u25B4");
  mDown = ArrowButton("\u25BE");
  for (GtkWidget* button : {mUp, mDown}) {
    g_signal_connect(button, "clicked", G_CALLBACK(HandleClicked), this);
    AdoptInnerWidget(button);
    gtk_widget_show(button);
  }
  Layout(rect);
}

PGtkPaneSpinButtonImp::~PGtkPaneSpinButtonImp() {
  Release(mUp, this);
  Release(mDown, this);
}

void PGtkPaneSpinButtonImp::Layout(const NimUIRect& rect) {
  if (GetWidget() == nullptr) return;
  const int32_t width = std::max(1, rect.Width());
  const int32_t upper = std::max(1, rect.Height() / 2);
  PGtkPaneBoxPlace(GetWidget(), mUp, 0, 0, width, upper);
  // The lower button takes the odd pixel: a height of 25 is split into 12 and 13. Sizes are kept
  // at 1 or more, even for an empty rectangle.
  PGtkPaneBoxPlace(GetWidget(), mDown, 0, upper, width, std::max(1, rect.Height() - upper));
}

void PGtkPaneSpinButtonImp::SetBounds(const NimUIRect& rect) {
  PGtkPaneImp::SetBounds(rect);
  Layout(rect);
}

void PGtkPaneSpinButtonImp::GetBestRect(NimUIRect* rect) const {
  const NimUIRect up = PGtkControlSupport::NaturalRect(mUp);
  const NimUIRect down = PGtkControlSupport::NaturalRect(mDown);
  *rect = NimUIRect{0, 0, up.Height() + down.Height(), std::max(up.Width(), down.Width())};
}

void PGtkPaneSpinButtonImp::HandleClicked(GtkButton* button, gpointer data) {
  auto* self = static_cast<PGtkPaneSpinButtonImp*>(data);
  if (auto* spin = dynamic_cast<NimUIPaneSpinButton*>(self->GetPane())) {
    // The handler is connected to these two buttons only, so one that is not mUp is mDown.
    spin->Step(GTK_WIDGET(button) == self->mUp ? 1 : -1);
  }
}
