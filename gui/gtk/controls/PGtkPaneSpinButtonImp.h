#pragma once

#include "gui/control/NimUIPaneSpinButtonImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The spin button: a pane box with an up arrow over a down arrow, each a button over half the
// height. A click on the up arrow steps the pane by +1, on the down arrow by -1.
class PGtkPaneSpinButtonImp : public NimUIPaneSpinButtonImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneSpinButtonImp(NimUIPane* pane) : PGtkPaneImp(pane) {}
  ~PGtkPaneSpinButtonImp() override;

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetBounds(const NimUIRect& rect) override;
  void GetBestRect(NimUIRect* rect) const override;

  GtkWidget* GetUpButton() const { return mUp; }
  GtkWidget* GetDownButton() const { return mDown; }

 protected:
  // Its buttons (and entry) handle their own presses and keys; the pane box around them only
  // holds them.
  bool IsNativeControl() const override { return true; }

 private:
  void Layout(const NimUIRect& rect);
  static void HandleClicked(GtkButton* button, gpointer data);

  GtkWidget* mUp = nullptr;
  GtkWidget* mDown = nullptr;
};
