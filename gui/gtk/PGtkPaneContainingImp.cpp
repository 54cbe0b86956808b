#include "gui/gtk/PGtkPaneContainingImp.h"

#include "gui/pane/NimUIPane.h"

PGtkPaneContainingImp::PGtkPaneContainingImp(NimUIPane* pane) : PGtkPaneImp(pane), mBorderStyle(0) {}

void PGtkPaneContainingImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (CreateBox(superPane, rect)) SetCaptureMouse(true);
}

void PGtkPaneContainingImp::SetBorderStyle(int32_t style) {
  if (style == mBorderStyle) return;
  mBorderStyle = style;
  Invalidate(nullptr);
}

bool PGtkPaneContainingImp::OnDraw(cairo_t* cr) {
  const bool consumed = PGtkPaneImp::OnDraw(cr);
  if (mBorderStyle == 1 && GetWidget() != nullptr) {
    const int width = gtk_widget_get_allocated_width(GetWidget());
    const int height = gtk_widget_get_allocated_height(GetWidget());
    // Sunken: dark at the top and left, light at the bottom and right.
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_move_to(cr, 0.5, height - 0.5);
    cairo_line_to(cr, 0.5, 0.5);
    cairo_line_to(cr, width - 0.5, 0.5);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_move_to(cr, width - 0.5, 0.5);
    cairo_line_to(cr, width - 0.5, height - 0.5);
    cairo_line_to(cr, 0.5, height - 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  return consumed;
}
