#pragma once

#include "gui/control/NimUIPaneCustomImp.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkText.h"

// The custom pane: a pane box the program paints itself, with the preferred size it was told
// (1 x 1 until told).
class PGtkPaneCustomImp : public NimUIPaneCustomImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneCustomImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override {
    if (CreateBox(superPane, rect)) SetCaptureMouse(true);
  }
  // The text of a custom pane (an image pane's) names it for assistive technology.
  void SetText(const std::u16string& text) override {
    PGtkPaneImp::SetText(text);
    GtkWidget* widget = GetWidget();
    AtkObject* accessible = widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
    if (accessible != nullptr) atk_object_set_name(accessible, PGtkText::ToUtf8(text).c_str());
  }
  void SetBestRect(const NimUIRect& rect) override { mBest = rect; }
  void GetBestRect(NimUIRect* rect) const override { *rect = mBest; }

 private:
  NimUIRect mBest{0, 0, 1, 1};
};
