#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The static-text interface of a pane imp: a native label that keeps the full text and shows it
// truncated or wrapped as asked.
class NimUIPaneStaticTextImp {
 public:
  virtual ~NimUIPaneStaticTextImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // 0 none, 1 in the middle (or as a path), 2 with an ellipsis at the end.
  virtual void SetTruncation(int32_t mode) = 0;
  // 0 left, 1 centre, 2 right.
  virtual void SetAlignment(int32_t alignment) = 0;
  virtual void SetWordWrap(bool wrap) = 0;
  virtual void SetSelectable(bool selectable) = 0;
  // 0 normal, 1 bold.
  virtual void SetFontWeight(int32_t weight) = 0;
  // The height the full text needs when wrapped at the width.
  virtual int32_t HeightForWidth(int32_t width) = 0;
};
