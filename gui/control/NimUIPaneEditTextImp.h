#pragma once

#include <cstdint>
#include <string>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

namespace NimSys {
class NoxFileSpec;
}  // namespace NimSys

// The edit-text interface of a pane imp: a native multi-line rich-text editor with scroll bars.
// Every change of its text reports ValueEdited to the pane.
class NimUIPaneEditTextImp {
 public:
  virtual ~NimUIPaneEditTextImp() = default;
  // Without wrapping, lines run on and the editor scrolls horizontally.
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect, bool wrap) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  // In characters; an end of -1 stands for the end of the text.
  virtual void SetSelection(int32_t start, int32_t end) = 0;
  // Replaces the selection, or inserts at the caret.
  virtual void ReplaceSelection(const std::u16string& text) = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void GetSelection(int32_t* start, int32_t* end) const = 0;
  virtual bool CanPaste() const = 0;
  // Reads the file as rich text; a file that cannot be opened leaves the text as it was.
  virtual void LoadRichTextFile(const NimSys::NoxFileSpec& file) = 0;
  // Lets the user pick the font of the selection with the desktop's font dialog.
  virtual void ChooseFont() = 0;
};
