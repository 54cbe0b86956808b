/*
 * Ties a GtkScale to the pane through its adjustment, which holds the range and the position; no
 * second copy is kept here. SetValues writes to it with the handler blocked, while other changes
 * pass through HandleValueChanged, which rounds them and reports to the pane. The press and
 * release handlers keep two flags that delay the accepted report until a drag ends.
 */
#include "gui/gtk/controls/PGtkPaneSliderImp.h"

#include <cmath>

#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/pane/NimUIPane.h"

void PGtkPaneSliderImp::Create(NimUIPane* superPane, const NimUIRect& rect, bool horizontal) {
  if (superPane == nullptr) return;
  // The page size (last argument) is 0 so that the value can reach the maximum itself; GTK stops
  // it at the maximum less the page size.
  GtkAdjustment* adjustment = gtk_adjustment_new(0, 0, 0, 1, 10, 0);
  GtkWidget* scale = gtk_scale_new(horizontal ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, adjustment);
  gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
  gtk_scale_set_digits(GTK_SCALE(scale), 0);
  // On failure mAdjustment stays null, which the other methods test before they use it.
  if (!AdoptWidget(scale, superPane, rect)) return;
  mAdjustment = GTK_ADJUSTMENT(g_object_ref(adjustment));
  g_signal_connect(adjustment, "value-changed", G_CALLBACK(HandleValueChanged), this);
}

PGtkPaneSliderImp::~PGtkPaneSliderImp() {
  if (mAdjustment == nullptr) return;
  g_signal_handlers_disconnect_matched(mAdjustment, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  g_object_unref(mAdjustment);
}

void PGtkPaneSliderImp::SetValues(const NimUISliderValues& values) {
  if (mAdjustment == nullptr) return;
  g_signal_handlers_block_by_func(mAdjustment, reinterpret_cast<gpointer>(HandleValueChanged), this);
  // The page step is a tenth of the range but at least 1: a range of 250 gives 25, a range of 5
  // gives 0 and is raised to 1. GTK clamps the position into the range.
  gtk_adjustment_configure(mAdjustment, values.position, values.minimum, values.maximum, 1,
                           std::max(1, (values.maximum - values.minimum) / 10), 0);
  g_signal_handlers_unblock_by_func(mAdjustment, reinterpret_cast<gpointer>(HandleValueChanged), this);
}

void PGtkPaneSliderImp::GetValues(NimUISliderValues* values) const {
  *values = NimUISliderValues{};
  if (mAdjustment == nullptr) return;
  values->minimum = static_cast<int32_t>(std::lround(gtk_adjustment_get_lower(mAdjustment)));
  values->maximum = static_cast<int32_t>(std::lround(gtk_adjustment_get_upper(mAdjustment)));
  values->position = static_cast<int32_t>(std::lround(gtk_adjustment_get_value(mAdjustment)));
}

void PGtkPaneSliderImp::GetBestRect(NimUIRect* rect) const {
  const int32_t height = PGtkControlMetrics::ControlHeightForText(PGtkControlMetrics::TextHeight(GetWidget()));
  *rect = NimUIRect{0, 0, height, GetPane()->GetFrame().Width()};
}

bool PGtkPaneSliderImp::OnButtonPress(const GdkEventButton* event, double v, double h) {
  if (event->button == 1) {
    // Set before the press is passed on, so that a change from here on counts as part of the hold.
    mPointerHeld = true;
    mMovedWhileHeld = false;
  }
  return PGtkPaneImp::OnButtonPress(event, v, h);
}

bool PGtkPaneSliderImp::OnButtonRelease(const GdkEventButton* event, double v, double h) {
  // Passed on first, so that a last change made by the release still counts as part of the drag
  // and comes before the accepted report.
  const bool handled = PGtkPaneImp::OnButtonRelease(event, v, h);
  if (event->button == 1 && mPointerHeld) {
    mPointerHeld = false;
    if (mMovedWhileHeld) GetPane()->ValueAccepted();
  }
  return handled;
}

void PGtkPaneSliderImp::HandleValueChanged(GtkAdjustment* adjustment, gpointer data) {
  auto* self = static_cast<PGtkPaneSliderImp*>(data);
  // Positions are whole steps; a drag gives fractions.
  const double value = gtk_adjustment_get_value(adjustment);
  if (value != std::round(value)) {
    // Setting the rounded value emits the signal again, and that nested call does the reporting. A
    // drag to 3.4 is set to 3 and reported once, as 3.
    gtk_adjustment_set_value(adjustment, std::round(value));
    return;
  }
  self->GetPane()->ValueEdited();
  if (self->mPointerHeld) {
    self->mMovedWhileHeld = true;
  } else {
    self->GetPane()->ValueAccepted();
  }
}
