#pragma once

#include "gui/control/NimUIPaneEditTextImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The multi-line editor: a GtkTextView in a GtkScrolledWindow (the pane's widget). Without
// wrapping, lines run on and the editor scrolls sideways; with wrapping it never does. Every
// change of the text reports ValueEdited to the pane, one for each change the program makes
// and none when the program sets the text it already has.
class PGtkPaneEditTextImp : public NimUIPaneEditTextImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneEditTextImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect, bool wrap) override;
  void SetReadOnly(bool readOnly) override;
  void SetSelection(int32_t start, int32_t end) override;
  void ReplaceSelection(const std::u16string& text) override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void GetSelection(int32_t* start, int32_t* end) const override;
  bool CanPaste() const override;
  void LoadRichTextFile(const NimSys::NoxFileSpec& file) override;
  // The desktop's font dialog; the chosen font applies to the selection.
  void ChooseFont() override;

  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override;
  void SetFocus(bool take) override;
  bool HasFocus() const override;
  // Room for a few lines and, when lines do not wrap, for the longest line up to half the screen's
  // width: a text area is never squeezed to a sliver, and more than that scrolls.
  void GetBestRect(NimUIRect* rect) const override;

 private:
  GtkTextBuffer* Buffer() const { return mView != nullptr ? gtk_text_view_get_buffer(mView) : nullptr; }
  // Sets the whole text without a report per step; true when it changed.
  bool ReplaceAll(const std::string& utf8);
  static void HandleChanged(GtkTextBuffer* buffer, gpointer data);

  GtkTextView* mView = nullptr;
  bool mWrap = false;
};
