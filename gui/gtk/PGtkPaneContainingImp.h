#pragma once

#include "gui/gtk/PGtkPaneImp.h"

// A pane that holds other panes: a pane box whose children are the widgets of its sub-panes.
// A container that scrolls its content holds them in an inner pane box, which leaves room along
// the right and bottom edges for GTK scroll bars while the pane's image is larger than its frame;
// the bars show the part of the image in view and move the image (the framework's scroll
// position, so that every pane keeps its place in window coordinates) as the user moves them.
class PGtkPaneContainingImp : public virtual NimUIPaneContainingImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneContainingImp(NimUIPane* pane);

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  // 1 draws a sunken one-pixel frame inside the pane.
  void SetBorderStyle(int32_t style) override;
  void SetScrollsContent(bool scrolls) override;
  int32_t GetScrollBarThickness() const override;
  void SetBounds(const NimUIRect& rect) override;
  void DestroyWindow() override;
  GtkWidget* GetChildContainer() const override { return mContent != nullptr ? mContent : GetWidget(); }
  // The scroll bars (null while the content does not scroll); for tests.
  GtkWidget* GetHorizontalBar() const { return mHorizontalBar; }
  GtkWidget* GetVerticalBar() const { return mVerticalBar; }

 protected:
  bool OnDraw(cairo_t* cr) override;
  bool OnScroll(const GdkEventScroll* event) override;
  // The bars and the inner box follow the pane's frame and image (while the content scrolls).
  void FollowFrame() {
    if (mContent != nullptr) PlaceScrollParts();
  }

 private:
  // Places the inner box and the bars for the pane's frame and image.
  void PlaceScrollParts();
  static void HandleBarMoved(GtkAdjustment* adjustment, gpointer data);
  static gboolean HandleContentScroll(GtkWidget* widget, GdkEventScroll* event, gpointer data);
  // Moves the bars by a step for a wheel turn; false when the page does not scroll.
  bool ScrollByWheel(const GdkEventScroll* event);

  int32_t mBorderStyle;
  GtkWidget* mContent = nullptr;
  GtkWidget* mHorizontalBar = nullptr;
  GtkWidget* mVerticalBar = nullptr;
  bool mPlacing = false;
};
