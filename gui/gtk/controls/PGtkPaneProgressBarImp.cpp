/*
 * Turns a value into a bar position and fraction, and animates the indeterminate bar with a main
 * loop timer. The timer's id also serves as the running flag, and the timer holds a plain pointer
 * to this object, so it is stopped before the object or its widget goes.
 */
#include "gui/gtk/controls/PGtkPaneProgressBarImp.h"

#include "gui/control/NimUIPaneProgressBar.h"
#include "gui/pane/NimUIPane.h"

PGtkPaneProgressBarImp::~PGtkPaneProgressBarImp() { StopPulse(); }

void PGtkPaneProgressBarImp::Create(NimUIPane* superPane, const NimUIRect&) {
  if (superPane == nullptr) return;
  if (AdoptWidget(gtk_progress_bar_new(), superPane, GetPane()->GetFrame())) SetCaptureMouse(true);
}

// The position is kept even without a widget. A position of 13107 gives the fraction 13107 / 65535
// = 0.2. A new maximum takes effect at the next SetValue.
void PGtkPaneProgressBarImp::SetValue(float value) {
  mPosition = NimUIPaneProgressBar::PositionFor(value, mMaximum);
  if (GetWidget() == nullptr) return;
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(GetWidget()), static_cast<double>(mPosition) / kRange);
}

void PGtkPaneProgressBarImp::StartIndeterminate() {
  if (GetWidget() == nullptr || mPulse != 0) return;
  gtk_progress_bar_set_pulse_step(GTK_PROGRESS_BAR(GetWidget()), 0.05);
  mPulse = g_timeout_add(100, Pulse, this);
}

gboolean PGtkPaneProgressBarImp::Pulse(gpointer data) {
  auto* self = static_cast<PGtkPaneProgressBarImp*>(data);
  if (self->GetWidget() == nullptr) {
    // Returning G_SOURCE_REMOVE ends the timer, so the id is cleared first; otherwise StopPulse
    // would remove a source that no longer exists.
    self->mPulse = 0;
    return G_SOURCE_REMOVE;
  }
  gtk_progress_bar_pulse(GTK_PROGRESS_BAR(self->GetWidget()));
  return G_SOURCE_CONTINUE;
}

void PGtkPaneProgressBarImp::StopPulse() {
  if (mPulse == 0) return;
  g_source_remove(mPulse);
  mPulse = 0;
}

void PGtkPaneProgressBarImp::DestroyWindow() {
  StopPulse();
  PGtkPaneImp::DestroyWindow();
}
