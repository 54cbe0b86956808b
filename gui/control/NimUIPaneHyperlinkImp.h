#pragma once

#include <string>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The hyperlink interface of a pane imp: an underlined text drawn in the link's colour
// (NimUIPaneHyperlink::GetTextColor) that reports a click as a hit.
class NimUIPaneHyperlinkImp {
 public:
  virtual ~NimUIPaneHyperlinkImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  virtual void SetTarget(const std::u16string& target) = 0;
  // Opens the target with the desktop's handler for it (a browser for a web address).
  virtual void Open() = 0;
  // Draws the text again, after its colour changed.
  virtual void Redraw() = 0;
};
