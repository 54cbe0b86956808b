#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <string>

#include "gui/core/NimUIInputRecords.h"
#include "gui/pane/NimUIPaneImp.h"

// The GTK side of every pane: one native widget per pane, placed in the native container of the
// super-pane at the pane's rectangle. The imp connects one shared set of handlers to its widget
// (and to inner widgets a kind adopts), which turn GTK's events into calls on the pane: presses,
// releases and moves, focus, keys, context menus, drag starts, painting and tooltips. An event is
// handled by the innermost pane widget that holds the widget GTK delivered it to, so that an event
// passed up from a sub-pane's widget is not handled twice. Native controls report their own
// signals (clicked, changed) straight to their kind's imp, so nothing is handed down from parent
// to child as a message.
class PGtkPaneImp : public NimUIPaneImp {
 public:
  explicit PGtkPaneImp(NimUIPane* pane);
  ~PGtkPaneImp() override;

  void Attach() override;
  void DestroyWindow() override;
  // The pane's GtkWidget.
  void* GetWindowHandle() const override { return mWidget; }
  void SetText(const std::u16string& text) override;
  void SetAccessibleName(const std::u16string& name) override;
  void SelectionChanged(bool selected) override;
  void TextChanged() override;
  void GetText(std::u16string* text) const override;
  void SetBounds(const NimUIRect& rect) override;
  void GetPlatformInsets(NimUIRect* insets) const override;
  void GetContentInsets(NimUIRect* insets) const override;
  void DetachFromParent(NimUIPane* subPane) override;
  void Invalidate(const NimUIRect* rect) override;
  void Paint(const NimUIRect& rect) override;
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override;
  void SetFocus(bool take) override;
  bool HasFocus() const override;
  void SetVisible(bool visible) override;
  bool IsVisible() const override;
  void GetBestRect(NimUIRect* rect) const override;
  NimUIDrawingImage* CaptureImage() override;
  virtual void DrawPane(const NimUIRect& rect);

  // Creates a plain pane widget (a pane box) in the super-pane's container; false and nothing
  // made without a super-pane or when the super-pane has no native container.
  bool CreateBox(NimUIPane* superPane, const NimUIRect& rect);
  // Takes a widget made by a kind's create operation as the pane's own: keeps a reference, marks
  // it as this pane's and connects the shared handlers. The widget is placed at the rectangle in
  // the super-pane's container and stays hidden until the pane shows it.
  bool AdoptWidget(GtkWidget* widget, NimUIPane* superPane, const NimUIRect& rect);
  // Connects the shared handlers to an inner widget of a composite control as well, so that its
  // presses, keys and focus reach this pane.
  void AdoptInnerWidget(GtkWidget* widget);
  // Has the focus of the focusable widgets inside the pane's own widget count as the pane's.
  void WatchInnerFocus(GtkWidget* widget);
  // Where the widgets of sub-panes go: the pane's own box for containers, null otherwise.
  virtual GtkWidget* GetChildContainer() const;
  // The widget that holds the keyboard for the pane: its own, or a native control inside its box.
  virtual GtkWidget* GetFocusWidget() const { return mWidget; }

  void SetDoubleBuffered(bool on) { mDoubleBuffered = on; }
  void SetCaptureMouse(bool on) { mCaptureMouse = on; }
  bool CapturesMouse() const { return mCaptureMouse; }
  GtkWidget* GetWidget() const { return mWidget; }
  // The cairo context of the paint in progress on this pane, null outside of one.
  cairo_t* GetPaintContext() const { return mPaintContext; }

  // The pane imp a widget belongs to (adopted as own or inner widget), null for none.
  static PGtkPaneImp* FromWidget(GtkWidget* widget);
  // The pane imp of a pane when it is a GTK one.
  static PGtkPaneImp* FromPane(const NimUIPane* pane);
  // The framework's modifier bits of a GDK state, and its held-button bits.
  static uint32_t ModifiersFromState(guint state);
  static uint32_t ButtonsFromState(guint state);
  // The framework's key code of a key event (the platform virtual-key codes, 253 for the keypad's
  // Enter) and its character.
  static NimUIKeyRecord KeyRecordFromEvent(const GdkEventKey* event);
  // Whether the framework's chain took this key press when a control offered it (the control
  // still sees the key, as a native control would): the window then offers it to nobody else.
  static bool WasKeyTaken(const GdkEventKey* event);
  // A new key press reaches the window: no control has offered it to the chain yet.
  static void ForgetOfferedKey();
  // The screen position of a widget's top-left corner.
  static void WidgetScreenOrigin(GtkWidget* widget, int* x, int* y);
  // Forgets the point of the last reported move (a new test starts from nothing).
  static void ResetRememberedPoint();

 protected:
  // The event handlers, overridable by kinds (the point is in the pane widget's coordinates).
  // Each answers whether the event is consumed (GTK's own handling of the widget then does not
  // run).
  virtual bool OnButtonPress(const GdkEventButton* event, double v, double h);
  virtual bool OnButtonRelease(const GdkEventButton* event, double v, double h);
  virtual bool OnMotion(const GdkEventMotion* event, double v, double h);
  virtual bool OnKeyPress(const GdkEventKey* event);
  virtual bool OnKeyRelease(const GdkEventKey* event);
  virtual bool OnScroll(const GdkEventScroll* event);
  virtual void OnFocusIn();
  virtual void OnFocusOut();
  virtual bool OnDraw(cairo_t* cr);
  // Whether the widget is a native control whose own event handling must run after the pane's
  // (true), or a pane box that consumes what it handles (false).
  virtual bool IsNativeControl() const;
  // Fills the rectangle with the theme's background for the pane, when it has a GTK theme.
  void PaintThemeBackground(cairo_t* cr, const NimUIRect& rect);
  // Builds the context menu along the pane tree at a point of the widget and runs it; true when a
  // menu was shown.
  bool RunContextMenu(double v, double h, int screenV, int screenH);

 private:
  void Connect(GtkWidget* widget);
  NimUIPoint WidgetPointFromRoot(double rootX, double rootY) const;
  void ReportPress(const NimUIPoint& client, uint32_t modifiers, int32_t button, int32_t clickCount);
  void ReportRelease(const NimUIPoint& client, uint32_t modifiers, int32_t button);
  void GiveFocusOnPress();
  bool IsSecondPress(const GdkEventButton* event);
  bool TryDragStart(const NimUIPoint& local);
  void SetCursorIfOwn();

  static gboolean HandleButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data);
  static gboolean HandleButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer data);
  static gboolean HandleMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data);
  static gboolean HandleKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data);
  static gboolean HandleKeyRelease(GtkWidget* widget, GdkEventKey* event, gpointer data);
  static gboolean HandleScroll(GtkWidget* widget, GdkEventScroll* event, gpointer data);
  static gboolean HandleFocusIn(GtkWidget* widget, GdkEventFocus* event, gpointer data);
  static gboolean HandleFocusOut(GtkWidget* widget, GdkEventFocus* event, gpointer data);
  static gboolean HandleEnter(GtkWidget* widget, GdkEventCrossing* event, gpointer data);
  static gboolean HandleDraw(GtkWidget* widget, cairo_t* cr, gpointer data);
  static gboolean HandlePopupMenu(GtkWidget* widget, gpointer data);
  static gboolean HandleQueryTooltip(GtkWidget* widget, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
                                     gpointer data);
  static void HandleDestroy(GtkWidget* widget, gpointer data);
  // Whether this imp is the innermost pane that holds the widget an event was delivered to.
  bool OwnsEvent(const GdkEvent* event) const;

  GtkWidget* mWidget;
  bool mDoubleBuffered;
  bool mCaptureMouse;
  NimUIRect mCachedBounds;
  std::u16string mToolTipText;
  NimUIPoint mPressPoint;
  bool mDragArmed;
  cairo_t* mPaintContext;
};
