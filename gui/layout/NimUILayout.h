#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

// What a pane asks of the layout that arranges its sub-panes: its minimum size, its height for a
// width, and to place its items in a rectangle of the pane's image. The layout managers derive
// from it.
class NimUILayout {
 public:
  NimUILayout() = default;
  NimUILayout(const NimUILayout&) = delete;
  NimUILayout& operator=(const NimUILayout&) = delete;
  virtual ~NimUILayout() = default;

  virtual void GetMinimumSize(int32_t* width, int32_t* height) = 0;
  virtual bool HasHeightForWidth() { return false; }
  virtual int32_t HeightForWidth(int32_t) { return -1; }
  virtual void SetGeometry(const NimUIRect& rect) = 0;
};
