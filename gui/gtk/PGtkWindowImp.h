#pragma once

#include <gtk/gtk.h>

#include <string>

#include "gui/window/NimUIWindowImp.h"

// The GTK side of a top-level window: a GtkWindow holding an input guard, the menu bar slot and
// the root pane's box. It turns activation, closing, keys and size changes into framework events,
// keeps the modified mark ("*") at the end of the title, and makes a modal window modal while it
// is shown. Positions are those of the content (the root pane's box) on the screen.
class PGtkWindowImp : public NimUIWindowImp {
 public:
  explicit PGtkWindowImp(NimUIWindow* window);
  ~PGtkWindowImp() override;

  void Create(uint32_t attributes, int32_t top, int32_t left, int32_t bottom, int32_t right) override;
  void CreateControls() override {}
  void ReleaseWindow() override;
  NimUIRect GetContentRect() const override;
  NimUIRect GetFrameRect() const override;
  void SetContentRect(const NimUIRect& rect) override;
  void SetFrameRect(const NimUIRect& rect) override;
  void Show() override;
  void Hide() override;
  bool IsVisible() const override;
  void Activate() override;
  void SetTitle(const std::u16string& title) override;
  std::u16string GetTitle() const override;
  void SetModified(bool modified) override;
  bool IsActive() const override;
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return mEnabled; }
  bool ContainsScreenPoint(int32_t v, int32_t h) const override;

  GtkWindow* GetGtkWindow() const { return mGtkWindow; }
  // Puts the root pane's box into the window; it fills what the menu bar leaves.
  void SetContentWidget(GtkWidget* content);
  // Puts a menu bar above the content (null removes it).
  void SetMenuBarWidget(GtkWidget* menuBar);
  GtkWidget* GetMenuBarWidget() const { return mMenuBar; }
  // The GTK imp of a framework window, null when it has none.
  static PGtkWindowImp* FromWindow(const NimUIWindow* window);
  // The GTK imp of a GtkWindow made by this back end.
  static PGtkWindowImp* FromGtkWindow(GtkWindow* window);

 protected:
  uint32_t GetAttributes() const { return mAttributes; }
  bool IsModalClass() const;
  bool IsFloatingClass() const;
  bool IsDocumentKind() const;

 private:
  // Reads where the content is now and tells the window when it moved or changed size.
  void ContentMayHaveMoved();
  // The thickness of the window manager's decoration on each side of the window, in GTK's units
  // (a part of a unit rounded up, or down).
  NimUIRect GetDecoration(bool roundUp = false) const;
  // Once the manager tells the shown window's decoration, the frame is kept inside the work area.
  void DecorationMayHaveChanged();
  // A move or size the user makes (with the button held, through the window manager) is
  // broadcast as the platform's interactive move or size: the start with the frame before, each
  // step with the new frame, which a listener may change (the window then goes there, and the
  // change holds for the rest of the gesture), and the end once the button is up.
  void ReportUserChange(const NimUIRect& frameBefore, const NimUIRect& frameNow, bool sized);
  static gboolean CheckGestureEnd(gpointer data);
  static gboolean Relayout(gpointer data);
  static bool PointerButtonHeld();
  void ApplySizeLimits();
  // The largest content (below the menu bar) that the window can show inside the work area of the
  // screen the content lies on, and (when asked) where the content may lie for the whole frame to
  // be inside that area; false when the display tells no work area.
  bool LargestFit(const NimUIRect& content, int32_t* width, int32_t* height, NimUIRect* place) const;
  NimUIRect ContentInWindow() const;
  void BeginModal();
  void EndModal();

  static gboolean HandleDelete(GtkWidget* widget, GdkEvent* event, gpointer data);
  static gboolean HandleMap(GtkWidget* widget, GdkEvent* event, gpointer data);
  static void HandleShown(GtkWidget* widget, gpointer data);
  static gboolean HandleConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer data);
  static void HandleContentAllocate(GtkWidget* widget, GdkRectangle* allocation, gpointer data);
  static void HandleActiveChanged(GObject* object, GParamSpec* spec, gpointer data);
  // A key that the focused text field edits with (select all, the clipboard, undo and redo).
  bool IsEditingKeyOfField(const GdkEventKey* event) const;
  // Whether the focused widget is a pane's or lies inside one (the pane then had the key).
  bool FocusIsInPane() const;
  // The key that opens the window's menu bar (F10 by default).
  bool OpensMenuBar(const GdkEventKey* event) const;
  static gboolean HandleKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer data);
  static gboolean HandleKeyRelease(GtkWidget* widget, GdkEventKey* event, gpointer data);
  static gboolean SwallowInput(GtkWidget* widget, GdkEvent* event, gpointer data);

  GtkWindow* mGtkWindow;
  GtkWidget* mGuard;
  GtkWidget* mBox;
  GtkWidget* mMenuBar;
  GtkWidget* mContent;
  uint32_t mAttributes;
  NimUIRect mContentRect;
  bool mModified;
  bool mEnabled;
  bool mReleased;
  bool mWasActive;
  // Asked to be the active window while hidden: it becomes so when it shows.
  bool mActivateOnShow = false;
  // Shown to be the active window: it asks for the focus again once the display shows it.
  bool mPresentOnMap = false;
  // The window a modal window made unusable while it is shown, and whether it did.
  PGtkWindowImp* mModalOwner;
  bool mOwnerDisabled;
  // The gesture in progress: 0 none, 1 moving, 2 sizing; its end check and correction.
  int mGesture;
  guint mGestureCheck;
  NimUIRect mCorrection;
  // A size asked of the shown window that the display has not granted yet, and the content's
  // size before it: allocations at that old size are stale until the new one arrives.
  bool mResizePending;
  int mStaleWidth;
  int mStaleHeight;
  // The idle step that has the content's widgets allocated again after the panes were laid out.
  guint mRelayout;
  // Set while the menu bar comes or goes: the frame changes around the content.
  bool mPlacingMenuBar = false;
  // The decoration last measured on the shown window.
  NimUIRect mDecoration;
};
