#pragma once

#include "gui/control/NimUIPaneRadioButtonImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The radio button: a GtkRadioButton of a group of its own, because the framework groups its
// radio panes itself. GTK never lets the active member of a group go off; the group therefore
// holds a second, never shown member that takes the active state when the button is set off.
// The mixed state (2) is kept and shows the button off.
class PGtkPaneRadioButtonImp : public NimUIPaneRadioButtonImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneRadioButtonImp(NimUIPane* pane) : PGtkPaneImp(pane) {}
  ~PGtkPaneRadioButtonImp() override;

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetState(int32_t state) override;
  int32_t GetState() const override { return mState; }

  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override;
  void GetBestRect(NimUIRect* rect) const override;

 private:
  void Show();
  static void HandleClicked(GtkButton* button, gpointer data);

  GtkWidget* mOffMember = nullptr;
  int32_t mState = 0;
};
