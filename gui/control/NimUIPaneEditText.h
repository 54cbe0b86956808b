#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPane.h"

class NimUIPaneEditTextImp;

namespace NimSys {
class NoxFileSpec;
}  // namespace NimSys

// The multi-line text editor ('etxt'). It keeps Enter for its text (Tab moves on), serves the clipboard
// commands 'cut ', 'copy' and 'past' from the command chain and its own context menu, and opens
// the font dialog on 'shfp' (which then goes on along the chain). Every change broadcasts 'vale'.
class NimUIPaneEditText : public NimUIPane {
 public:
  NimUIPaneEditText(NimUIPane* superPane, uint32_t id, bool wrap);

  uint32_t GetPaneKind() const override;
  // The preferred width plus 20 (room for the vertical scroll bar) by the preferred height.
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  void ValueEdited() override;
  void SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint& point) override;
  void ExecuteContextMenu(uint32_t command) override;
  bool HandleKey(const NimUIKeyRecord& key) override;
  bool ObeyCommand(const NimUICommand& command) override;
  bool UpdateMenuItem(NimUIMenuItem* item) override;

  // Only a change reaches the control.
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return mReadOnly; }
  void InsertText(const std::u16string& text);
  void SetCaret(int32_t position);
  bool CanCut() const;
  bool HasSelection() const;
  void LoadRichTextFile(const NimSys::NoxFileSpec& file);
  void SetPreferredSize(int32_t width, int32_t height);
  NimUIPaneEditTextImp* GetEditTextImp() const { return mEditTextImp; }

 private:
  int32_t mPreferredWidth;
  int32_t mPreferredHeight;
  bool mReadOnly;
  NimUIPaneEditTextImp* mEditTextImp;
};
