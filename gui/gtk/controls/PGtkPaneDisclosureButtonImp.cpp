/*
 * Draws and tracks a disclosure triangle without a native control. mDisclosed holds the state and
 * changes only in SetDisclosed, which asks the pane to refresh; Paint picks the arrow from it. The
 * two images serve only to size the pane and are not drawn.
 */
#include "gui/gtk/controls/PGtkPaneDisclosureButtonImp.h"

#include <algorithm>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/pane/NimUIPane.h"
#include "gui/resource/NimUIResourceManager.h"

PGtkPaneDisclosureButtonImp::PGtkPaneDisclosureButtonImp(NimUIPane* pane)
    : PGtkPaneImp(pane),
      mClosedImage(NimUIResourceManager::Get()->GetImage("Closed", "NimUI")),
      mDisclosedImage(NimUIResourceManager::Get()->GetImage("Disclosed", "NimUI")) {}

void PGtkPaneDisclosureButtonImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (!CreateBox(superPane, rect)) return;
  SetCaptureMouse(true);
}

void PGtkPaneDisclosureButtonImp::SetDisclosed(bool disclosed) {
  if (disclosed == mDisclosed) return;
  mDisclosed = disclosed;
  GetPane()->Refresh();
}

bool PGtkPaneDisclosureButtonImp::OnButtonPress(const GdkEventButton* event, double v, double h) {
  // A double click sends two plain presses and a GDK_2BUTTON_PRESS; the type test makes it toggle
  // twice, not three times.
  if (event->type == GDK_BUTTON_PRESS && event->button == 1) {
    SetDisclosed(!mDisclosed);
    PGtkControlSupport::ReportHit(GetPane(), ModifiersFromState(event->state));
  }
  return PGtkPaneImp::OnButtonPress(event, v, h);
}

void PGtkPaneDisclosureButtonImp::Paint(const NimUIRect&) {
  cairo_t* cr = GetPaintContext();
  GtkWidget* widget = GetWidget();
  if (cr == nullptr || widget == nullptr) return;
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  // The class and state set below are for this drawing alone; the restore takes them off the
  // widget's own context again.
  gtk_style_context_save(style);
  gtk_style_context_add_class(style, "expander");
  gtk_style_context_set_state(style, mDisclosed ? GTK_STATE_FLAG_CHECKED : GTK_STATE_FLAG_NORMAL);
  gtk_render_expander(style, cr, 0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
  gtk_style_context_restore(style);
}

void PGtkPaneDisclosureButtonImp::GetBestRect(NimUIRect* rect) const {
  // The larger of each side is used, so the size is the same in both states: images 9 by 11 and 11
  // by 9 give 11 by 11.
  if (mClosedImage != nullptr && mDisclosedImage != nullptr) {
    *rect = NimUIRect{0, 0, std::max(mClosedImage->GetHeight(), mDisclosedImage->GetHeight()),
                      std::max(mClosedImage->GetWidth(), mDisclosedImage->GetWidth())};
    return;
  }
  *rect = NimUIRect{0, 0, 8, 8};
}
