#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "gui/core/NimUIGeometry.h"
#include "gui/dragdrop/NimUIDropTarget.h"

class NimUIPane;

// A pane's widget as a drop target of GTK's drag and drop: the toolkit's motion, leave and drop
// become the framework's drop target calls (NimUIDropTarget), which ask the pane and choose the
// action shown to the user and reported to the source. The dragged data reaches the pane as a map
// of entries read from the source only when asked for. GTK announces a leave before every drop,
// so a leave takes effect only when no drop follows it at once.
class PGtkDropTarget {
 public:
  PGtkDropTarget(NimUIPane* pane, GtkWidget* widget);
  PGtkDropTarget(const PGtkDropTarget&) = delete;
  PGtkDropTarget& operator=(const PGtkDropTarget&) = delete;
  ~PGtkDropTarget();

  // The framework's actions of GTK's, and back (move 1, copy 2; others are dropped).
  static int32_t ActionsFromGdk(GdkDragAction actions);
  static GdkDragAction GdkFromAction(int32_t action);

  NimUIPane* GetPane() const { return mPane; }
  GtkWidget* GetWidget() const { return mWidget; }

 private:
  NimUIPoint LocalPoint(gint x, gint y) const;
  uint32_t CurrentModifiers() const;
  void Enter(GdkDragContext* context, gint x, gint y, guint time);
  void FinishLeave();
  void ForgetContext();

  static gboolean HandleMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data);
  static void HandleLeave(GtkWidget* widget, GdkDragContext* context, guint time, gpointer data);
  static gboolean HandleDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data);
  static gboolean LeaveLater(gpointer data);

  NimUIPane* mPane;
  GtkWidget* mWidget;
  NimUIDropTarget mTarget;
  GdkDragContext* mContext = nullptr;
  guint mLeaveSource = 0;
};
