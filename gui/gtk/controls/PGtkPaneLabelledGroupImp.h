#pragma once

#include "gui/control/NimUIPaneLabelledGroupImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The labelled group: a pane box that holds the sub-panes' widgets, with a GtkFrame carrying the
// title laid under them across the whole box, so the frame never covers a sub-pane. The content
// insets keep the sub-panes inside the frame and below its title: 3 pixels on every side, and at
// the top the height of a line of text (half of it without a title) plus 3.
class PGtkPaneLabelledGroupImp : public NimUIPaneLabelledGroupImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneLabelledGroupImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  GtkWidget* GetChildContainer() const override { return GetWidget(); }

  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override { *text = mTitle; }
  void SetBounds(const NimUIRect& rect) override;
  void GetContentInsets(NimUIRect* insets) const override;
  void SetEnabled(bool enabled) override;

  GtkWidget* GetFrame() const { return mFrame; }

 private:
  GtkWidget* mFrame = nullptr;
  std::u16string mTitle;
};
