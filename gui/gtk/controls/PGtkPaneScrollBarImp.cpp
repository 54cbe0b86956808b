/*
 * Keeps a scroll bar's total, page and position in a GTK adjustment and passes changes on to the
 * pane. SetValues stores the values, enables or disables the pane, and writes the adjustment with
 * its handler blocked, reporting once itself. User movement arrives through HandleValueChanged,
 * which rounds the position before reporting.
 */
#include "gui/gtk/controls/PGtkPaneScrollBarImp.h"

#include <algorithm>
#include <cmath>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/pane/NimUIPane.h"

void PGtkPaneScrollBarImp::Create(NimUIPane* superPane, const NimUIRect& rect, int32_t orientation) {
  if (superPane == nullptr) return;
  mOrientation = orientation;
  GtkAdjustment* adjustment = gtk_adjustment_new(0, 0, 0, 1, 1, 0);
  GtkWidget* bar =
      gtk_scrollbar_new(orientation == 1 ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, adjustment);
  if (!AdoptWidget(bar, superPane, rect)) return;
  // The extra reference is taken only when the bar was adopted, and the destructor gives it back.
  mAdjustment = GTK_ADJUSTMENT(g_object_ref(adjustment));
  g_signal_connect(adjustment, "value-changed", G_CALLBACK(HandleValueChanged), this);
}

PGtkPaneScrollBarImp::~PGtkPaneScrollBarImp() {
  if (mAdjustment == nullptr) return;
  // The adjustment can outlive this object if the bar still holds it, so handlers carrying this
  // pointer must be disconnected before the reference is dropped.
  g_signal_handlers_disconnect_matched(mAdjustment, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
  g_object_unref(mAdjustment);
  mAdjustment = nullptr;
}

// When there is something to scroll, the adjustment is the source, because user movement changes
// it and not mStored.
void PGtkPaneScrollBarImp::GetValues(NimUIScrollBarValues* values) const {
  if (mStored.page >= mStored.total || mAdjustment == nullptr) {
    *values = mStored;
    return;
  }
  values->total = static_cast<int32_t>(std::lround(gtk_adjustment_get_upper(mAdjustment)));
  values->page = static_cast<int32_t>(std::lround(gtk_adjustment_get_page_size(mAdjustment)));
  values->position = static_cast<int32_t>(std::lround(gtk_adjustment_get_value(mAdjustment)));
}

void PGtkPaneScrollBarImp::ApplySteps() {
  auto* bar = dynamic_cast<NimUIPaneScrollBar*>(GetPane());
  if (bar == nullptr || mAdjustment == nullptr) return;
  // Steps below 1 are raised to 1, so a step still moves the bar by a whole position.
  gtk_adjustment_set_step_increment(mAdjustment, std::max(1, bar->GetStep()));
  gtk_adjustment_set_page_increment(mAdjustment, std::max(1, bar->GetPageStep()));
}

void PGtkPaneScrollBarImp::SetValues(const NimUIScrollBarValues& values) {
  NimUIScrollBarValues current;
  GetValues(&current);
  // Setting the values already in force does nothing and reports nothing.
  if (values == current) return;
  mStored = values;
  NimUIPane* pane = GetPane();
  // Nothing to scroll: the adjustment keeps its old numbers, and GetValues answers from mStored.
  if (values.page >= values.total) {
    pane->Disable();
    pane->ValueEdited();
    return;
  }
  pane->Enable();
  if (mAdjustment != nullptr) {
    ApplySteps();
    // Configuring the adjustment can emit "value-changed", which would report ValueEdited a second
    // time besides the call at the end.
    g_signal_handlers_block_by_func(mAdjustment, reinterpret_cast<gpointer>(HandleValueChanged), this);
    // With a total of 100 and a page of 30 the last position is 70, so a requested 90 becomes 70.
    const int32_t position = std::max(0, std::min(values.position, values.total - values.page));
    gtk_adjustment_configure(mAdjustment, position, 0, values.total, gtk_adjustment_get_step_increment(mAdjustment),
                             gtk_adjustment_get_page_increment(mAdjustment), values.page);
    g_signal_handlers_unblock_by_func(mAdjustment, reinterpret_cast<gpointer>(HandleValueChanged), this);
  }
  pane->Refresh();
  pane->ValueEdited();
}

void PGtkPaneScrollBarImp::HandleValueChanged(GtkAdjustment* adjustment, gpointer data) {
  auto* self = static_cast<PGtkPaneScrollBarImp*>(data);
  // Positions are whole pixels; a drag gives fractions.
  const double value = gtk_adjustment_get_value(adjustment);
  if (value != std::round(value)) {
    // Setting the rounded value emits the signal again, and that nested call does the reporting:
    // 12.4 is set to 12, and ValueEdited comes once, for 12.
    gtk_adjustment_set_value(adjustment, std::round(value));
    return;
  }
  self->GetPane()->ValueEdited();
}

// Only the thickness is taken from the widget; the length along the bar is given as 1.
void PGtkPaneScrollBarImp::GetBestRect(NimUIRect* rect) const {
  const NimUIRect natural = PGtkControlSupport::NaturalRect(GetWidget());
  if (mOrientation == 0) {
    *rect = NimUIRect{0, 0, natural.Height(), 1};
  } else if (mOrientation == 1) {
    *rect = NimUIRect{0, 0, 1, natural.Width()};
  } else {
    *rect = NimUIRect{0, 0, 1, 1};
  }
}
