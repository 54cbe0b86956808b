#pragma once

#include <cstdint>

// Pixel geometry of the framework: rectangles are kept top, left, bottom, right as signed 32-bit
// pixel counts, points as vertical and horizontal doubles, sizes as width then height.
struct NimUIPoint {
  double v = 0.0;
  double h = 0.0;
};

struct NimUIRect {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return top >= bottom || left >= right; }
  // Every edge counts as inside; the point's coordinates are truncated towards zero first.
  bool Contains(double v, double h) const {
    const int32_t iv = static_cast<int32_t>(v);
    const int32_t ih = static_cast<int32_t>(h);
    return top <= iv && iv <= bottom && left <= ih && ih <= right;
  }
  bool Contains(const NimUIPoint& point) const { return Contains(point.v, point.h); }
  void Offset(int32_t dv, int32_t dh) {
    top += dv;
    bottom += dv;
    left += dh;
    right += dh;
  }
  bool operator==(const NimUIRect& other) const {
    return top == other.top && left == other.left && bottom == other.bottom && right == other.right;
  }
  bool operator!=(const NimUIRect& other) const { return !(*this == other); }
};
