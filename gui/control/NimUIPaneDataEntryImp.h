#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The data-entry interface of a pane imp: a single-line native text field. Every edit the user
// makes reports ValueEdited to the pane; text the pane sets (the pane imp's SetText) reports
// nothing. Tab, Enter and Escape never reach the field's text: they travel as keys through the
// command chain.
class NimUIPaneDataEntryImp {
 public:
  virtual ~NimUIPaneDataEntryImp() = default;
  // A password field shows every character as a bullet.
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect, bool password) = 0;
  // In characters; an end of -1 stands for the end of the text (0, -1 selects everything).
  virtual void SetSelection(int32_t start, int32_t end) = 0;
  virtual void GetSelection(int32_t* start, int32_t* end) const = 0;
  // 0 normal, 1 bold.
  virtual void SetFontWeight(int32_t weight) = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  // The clipboard holds text.
  virtual bool CanPaste() const = 0;
  // How much wider than the classic field's (a 2-pixel border on each side) the platform's field
  // frame is: a width given for a field in pixels is the classic field's, and the text must fit
  // the same way in the platform's.
  virtual int32_t GetExtraFrameWidth() const { return 0; }
};
