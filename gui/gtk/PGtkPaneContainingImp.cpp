/*
 * Backs a pane that holds other panes with a pane box and, once its content scrolls, splits that
 * box into an inner box and two scroll bars. Data runs in a circle: PlaceScrollParts copies the
 * pane's frame and image into the bars, a moved bar or wheel turn goes through HandleBarMoved to
 * ScrollImageTo, and SetBounds brings the parts into line again. mPlacing breaks the circle while
 * the bars are being set. The inner box and both bars exist together or not at all, so a non-null
 * mContent means that the content scrolls.
 */
#include "gui/gtk/PGtkPaneContainingImp.h"

#include <algorithm>

#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkLoops.h"
#include "gui/gtk/PGtkPaneBox.h"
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

// One value serves every pane and is kept once it is above 1; while the measurement gives 0 or 1,
// the next call measures again.
int32_t PGtkPaneContainingImp::GetScrollBarThickness() const {
  static int32_t thickness = 0;
  if (thickness <= 1)
    thickness =
        PGtkControlMetrics::ThemeMinimum([] { return gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, nullptr); }, true);
  return thickness;
}

// Does nothing before the widget exists or when the pane is already in the wanted state.
void PGtkPaneContainingImp::SetScrollsContent(bool scrolls) {
  GtkWidget* box = GetWidget();
  if (box == nullptr || scrolls == (mContent != nullptr)) return;
  // The sub-panes' widgets move to the box that holds them now, where they keep their places.
  GtkWidget* from = scrolls ? box : mContent;
  GtkWidget* to = box;
  if (scrolls) {
    mContent = PGtkPaneBoxNew();
    gtk_widget_set_no_show_all(mContent, TRUE);
    to = mContent;
  }
  // The list is a copy, so children can leave the container during the walk; it must be freed, but
  // the children in it are not owned by it.
  GList* children = gtk_container_get_children(GTK_CONTAINER(from));
  for (GList* walk = children; walk != nullptr; walk = walk->next) {
    GtkWidget* child = GTK_WIDGET(walk->data);
    if (child == mContent || child == mHorizontalBar || child == mVerticalBar) continue;
    gint x = 0;
    gint y = 0;
    gtk_container_child_get(GTK_CONTAINER(from), child, "x", &x, "y", &y, nullptr);
    // Removing a child drops the container's reference, so this one keeps the child alive until
    // the new container holds it.
    g_object_ref(child);
    gtk_container_remove(GTK_CONTAINER(from), child);
    gtk_fixed_put(GTK_FIXED(to), child, x, y);
    g_object_unref(child);
  }
  g_list_free(children);
  if (scrolls) {
    gtk_fixed_put(GTK_FIXED(box), mContent, 0, 0);
    gtk_widget_show(mContent);
    // The wheel over any control of the page that leaves it alone (a label, a button, a field)
    // scrolls the page.
    g_signal_connect(mContent, "scroll-event", G_CALLBACK(HandleContentScroll), this);
    // The bars come after the content box, beside it, never under a sub-pane's window.
    for (GtkOrientation orientation : {GTK_ORIENTATION_HORIZONTAL, GTK_ORIENTATION_VERTICAL}) {
      GtkWidget* bar = gtk_scrollbar_new(orientation, nullptr);
      // A show-all on an ancestor must not bring up a bar that PlaceScrollParts has hidden.
      gtk_widget_set_no_show_all(bar, TRUE);
      g_signal_connect(gtk_range_get_adjustment(GTK_RANGE(bar)), "value-changed", G_CALLBACK(HandleBarMoved), this);
      gtk_fixed_put(GTK_FIXED(box), bar, 0, 0);
      (orientation == GTK_ORIENTATION_HORIZONTAL ? mHorizontalBar : mVerticalBar) = bar;
    }
    PlaceScrollParts();
  } else {
    // By now the sub-panes' widgets are back in the outer box. Destroying mContent earlier would
    // destroy them with it.
    gtk_widget_destroy(mHorizontalBar);
    gtk_widget_destroy(mVerticalBar);
    gtk_widget_destroy(mContent);
    mContent = nullptr;
    mHorizontalBar = nullptr;
    mVerticalBar = nullptr;
  }
}

// The pointers are cleared before the base class destroys the widget, so GetChildContainer never
// hands out a dead box and HandleBarMoved stops at its null check.
void PGtkPaneContainingImp::DestroyWindow() {
  // The inner parts go with the pane's own widget.
  mContent = nullptr;
  mHorizontalBar = nullptr;
  mVerticalBar = nullptr;
  PGtkPaneImp::DestroyWindow();
}

void PGtkPaneContainingImp::SetBounds(const NimUIRect& rect) {
  // The base returns early when the rectangle has not changed, which is the usual case for a
  // scroll; the bars must still be placed after it.
  PGtkPaneImp::SetBounds(rect);
  // A scroll moves the image, not the frame: the bars follow every geometry update.
  if (mContent != nullptr) PlaceScrollParts();
}

// The image's left and top go negative as it scrolls, so their negation is the bar's position.
// With a 200 x 100 frame, a 200 x 500 image at top -120 and bars 15 thick, only the vertical bar
// shows: the view is 185 x 100, the position 120, the step 10 and the page 90.
void PGtkPaneContainingImp::PlaceScrollParts() {
  NimUIPane* pane = GetPane();
  const NimUIRect& frame = pane->GetFrame();
  const NimUIRect& image = pane->GetImageRect();
  const int32_t thickness = GetScrollBarThickness();
  const bool across = image.Width() > frame.Width();
  const bool down = image.Height() > frame.Height();
  const int32_t viewWidth = std::max(0, frame.Width() - (down ? thickness : 0));
  const int32_t viewHeight = std::max(0, frame.Height() - (across ? thickness : 0));
  // Configuring an adjustment can emit "value-changed". Without this flag HandleBarMoved would
  // scroll the image while one bar still has its old value.
  mPlacing = true;
  PGtkPaneBoxPlace(GetWidget(), mContent, 0, 0, viewWidth, viewHeight);
  struct Part {
    GtkWidget* bar;
    bool shown;
    int32_t x, y, width, height;
    int32_t position, content, view;
  };
  // Content and view both lose the other bar's thickness, so the furthest position stays image
  // less frame. For an image 300 wide in a frame of 200 with bars of 15, that is 285 - 185 = 100.
  const Part parts[] = {
      {mHorizontalBar, across, 0, viewHeight, viewWidth, thickness, -image.left, image.Width() - (down ? thickness : 0),
       viewWidth},
      {mVerticalBar, down, viewWidth, 0, thickness, viewHeight, -image.top, image.Height() - (across ? thickness : 0),
       viewHeight},
  };
  for (const Part& part : parts) {
    if (part.shown) {
      PGtkPaneBoxPlace(GetWidget(), part.bar, part.x, part.y, part.width, part.height);
      GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(part.bar));
      const int32_t step = std::max(10, part.view / 10);
      // The upper bound is at least the view, because GTK limits the value to upper less page size
      // and that must not fall below 0.
      gtk_adjustment_configure(adjustment, part.position, 0, std::max(part.content, part.view), step,
                               std::max(1, part.view - step), part.view);
      gtk_widget_show(part.bar);
    } else {
      gtk_widget_hide(part.bar);
    }
  }
  mPlacing = false;
}

void PGtkPaneContainingImp::HandleBarMoved(GtkAdjustment*, gpointer data) {
  PGtkLoops::GuardedVoid([&] {
    auto* self = static_cast<PGtkPaneContainingImp*>(data);
    if (self->mPlacing || self->mHorizontalBar == nullptr) return;
    const auto value = [](GtkWidget* bar) {
      // Positions are not negative, so adding 0.5 before the cut rounds to the nearest pixel: 12.6
      // gives 13.
      return static_cast<int32_t>(gtk_adjustment_get_value(gtk_range_get_adjustment(GTK_RANGE(bar))) + 0.5);
    };
    self->GetPane()->ScrollImageTo(value(self->mHorizontalBar), value(self->mVerticalBar));
  });
}

// Hears the wheel over sub-panes too, so it does not ask OwnsEvent. FALSE lets the event go on up
// to the outer box, where OnScroll takes it.
gboolean PGtkPaneContainingImp::HandleContentScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  auto* self = static_cast<PGtkPaneContainingImp*>(data);
  return PGtkLoops::Guarded([&]() -> gboolean { return self->ScrollByWheel(event); }, FALSE);
}

bool PGtkPaneContainingImp::OnScroll(const GdkEventScroll* event) {
  if (ScrollByWheel(event)) return true;
  return PGtkPaneImp::OnScroll(event);
}

// Changes only the adjustment; its signal then moves the image through HandleBarMoved. With a step
// of 30, a smooth delta of 0.5 moves 15 pixels. The turn counts as used even at the end of the
// range, where the value cannot change.
bool PGtkPaneContainingImp::ScrollByWheel(const GdkEventScroll* event) {
  if (mVerticalBar != nullptr && (gtk_widget_get_visible(mVerticalBar) || gtk_widget_get_visible(mHorizontalBar))) {
    // The wheel scrolls the page down, or across when it only scrolls across.
    GtkWidget* bar = gtk_widget_get_visible(mVerticalBar) ? mVerticalBar : mHorizontalBar;
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bar));
    double delta = 0;
    if (event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_LEFT) delta = -1;
    if (event->direction == GDK_SCROLL_DOWN || event->direction == GDK_SCROLL_RIGHT) delta = 1;
    if (event->direction == GDK_SCROLL_SMOOTH) delta = event->delta_y != 0 ? event->delta_y : event->delta_x;
    if (delta != 0) {
      gtk_adjustment_set_value(
          adjustment, gtk_adjustment_get_value(adjustment) + delta * gtk_adjustment_get_step_increment(adjustment));
      return true;
    }
  }
  return false;
}

// The frame goes over the background and the pane's own drawing, which the base has just painted,
// but under the children, which GTK draws after this handler. Coordinates at half pixels make a
// line of width 1 fill exactly one row or column.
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
