#pragma once

#include "gui/control/NimUIPaneDataEntryImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The single-line field: a GtkEntry (with invisible characters for a password). The user's
// edits report ValueEdited; text the pane sets reports nothing. Tab, Enter and Escape reach the
// framework as keys and nothing else: the field neither moves the focus nor activates on them.
class PGtkPaneDataEntryImp : public NimUIPaneDataEntryImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneDataEntryImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect, bool password) override;
  void SetSelection(int32_t start, int32_t end) override;
  void GetSelection(int32_t* start, int32_t* end) const override;
  void SetFontWeight(int32_t weight) override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  bool CanPaste() const override;

  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override;
  void GetBestRect(NimUIRect* rect) const override;
  int32_t GetExtraFrameWidth() const override;

 protected:
  bool OnKeyPress(const GdkEventKey* event) override;

 private:
  static void HandleChanged(GtkEditable* editable, gpointer data);
};
