#pragma once

#include "gui/control/NimUIPaneCheckBoxImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The three-state check box: a GtkCheckButton whose mixed state is its inconsistent look. The box
// keeps the state itself, because GTK's own toggling knows no mixed state: a click advances it
// (off to on, on to off, mixed to off), shows it, and then reports the hit.
class PGtkPaneCheckBoxImp : public NimUIPaneCheckBoxImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneCheckBoxImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetState(int32_t state) override;
  int32_t GetState() const override { return mState; }

  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override;
  void GetBestRect(NimUIRect* rect) const override;

 private:
  void Show();
  static void HandleClicked(GtkButton* button, gpointer data);

  int32_t mState = 0;
};
