#pragma once

#include "gui/control/NimUIPaneButtonImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The push button: a GtkButton whose label shows the pane's text as it is (no mnemonic
// characters); a click reports a hit to the pane.
class PGtkPaneButtonImp : public NimUIPaneButtonImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneButtonImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetDefault(bool isDefault) override;
  void SetCancel(bool) override {}
  bool IsDefault() const { return mDefault; }

  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override;
  void GetBestRect(NimUIRect* rect) const override;

 private:
  static void HandleClicked(GtkButton* button, gpointer data);

  bool mDefault = false;
};
