#include "gui/gtk/PGtkPaneBox.h"

#include <algorithm>

#include "gui/gtk/PGtkPaneAccessible.h"
#include "gui/gtk/PGtkSubclass.h"

namespace {
struct PGtkPaneBoxWidget {
  GtkFixed parent;
};

struct PGtkPaneBoxClass {
  GtkFixedClass parentClass;
};

GType PGtkPaneBoxGetType();

void PGtkPaneBoxInit(GTypeInstance* instance, gpointer) {
  GtkWidget* box = GTK_WIDGET(instance);
  gtk_widget_set_has_window(GTK_WIDGET(box), TRUE);
  // A box takes the keyboard only for a pane that does (PGtkPaneImp): one that only groups others
  // is not where a window's first focus or Tab may land.
  gtk_widget_set_can_focus(GTK_WIDGET(box), FALSE);
  gtk_widget_add_events(GTK_WIDGET(box), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                             GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK |
                                             GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK |
                                             GDK_SMOOTH_SCROLL_MASK);
}

void PreferredNothing(GtkWidget*, gint* minimum, gint* natural) {
  *minimum = 0;
  // Not 0: GTK gives a window whose content wants no room at all a natural size of 200 x 200,
  // and a window of fixed size never becomes smaller than its natural size.
  *natural = 1;
}

void AllocateExactly(GtkWidget* widget, GtkAllocation* allocation) {
  gtk_widget_set_allocation(widget, allocation);
  if (gtk_widget_get_realized(widget)) {
    gdk_window_move_resize(gtk_widget_get_window(widget), allocation->x, allocation->y, allocation->width,
                           allocation->height);
  }
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* walk = children; walk != nullptr; walk = walk->next) {
    GtkWidget* child = GTK_WIDGET(walk->data);
    if (!gtk_widget_get_visible(child)) continue;
    gint x = 0;
    gint y = 0;
    gtk_container_child_get(GTK_CONTAINER(widget), child, "x", &x, "y", &y, nullptr);
    gint width = 0;
    gint height = 0;
    gtk_widget_get_size_request(child, &width, &height);
    // GTK insists that a child's size is asked before it is allocated. A control squeezed below
    // its borders and padding (as in a pane laid out before its window has its size) raises
    // warnings, and criticals for scroll bars and radio buttons, so each gets at least its
    // minimum. A text field is the exception: it scrolls its text in any width, and its minimum
    // (room for a line of characters) would reach over the buttons beside it; it gets room for
    // its frame across. The box clips what overhangs.
    constexpr gint kFrameRoom = 32;
    GtkRequisition minimum{0, 0};
    gtk_widget_get_preferred_size(child, &minimum, nullptr);
    if (GTK_IS_ENTRY(child)) minimum.width = std::min(minimum.width, kFrameRoom);
    GtkAllocation place{x, y, std::max({width, minimum.width, 1}), std::max({height, minimum.height, 1})};
    gtk_widget_size_allocate(child, &place);
  }
  g_list_free(children);
  // GTK widens the clip of every widget that draws into the same window as a child whose clip it
  // sets, taking the child's clip as if it were in the parent's coordinates. A box has a window of
  // its own, so a child's clip lies in the box's coordinates, not in its parent's: left so, the
  // box's clip reaches over its earlier siblings, and its background is painted over them. Nothing
  // of a box or its children shows outside its window: its clip is its allocation.
  gtk_widget_set_clip(widget, allocation);
}

void PGtkPaneBoxClassInit(gpointer klass, gpointer) {
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(klass);
  widgetClass->get_preferred_width = PreferredNothing;
  widgetClass->get_preferred_height = PreferredNothing;
  widgetClass->size_allocate = AllocateExactly;
  gtk_widget_class_set_accessible_type(widgetClass, PGtkPaneAccessibleGetType());
}

GType PGtkPaneBoxGetType() {
  static const GType type = PGtkSubclass(GTK_TYPE_FIXED, "PGtkPaneBox", sizeof(PGtkPaneBoxClass), PGtkPaneBoxClassInit,
                                         sizeof(PGtkPaneBoxWidget), PGtkPaneBoxInit);
  return type;
}
}  // namespace

GtkWidget* PGtkPaneBoxNew() { return GTK_WIDGET(g_object_new(PGtkPaneBoxGetType(), nullptr)); }

bool PGtkIsPaneBox(GtkWidget* widget) {
  return widget != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(widget, PGtkPaneBoxGetType());
}

void PGtkPaneBoxPlace(GtkWidget* box, GtkWidget* child, int x, int y, int width, int height) {
  gtk_widget_set_size_request(child, width < 0 ? 0 : width, height < 0 ? 0 : height);
  if (gtk_widget_get_parent(child) == box) {
    gtk_fixed_move(GTK_FIXED(box), child, x, y);
  } else {
    gtk_fixed_put(GTK_FIXED(box), child, x, y);
  }
}
