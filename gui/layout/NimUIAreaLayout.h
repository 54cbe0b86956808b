#pragma once

#include <cstdint>

#include "gui/layout/NimUILayout.h"

// A fixed-size placeholder: it reserves room in its layout and places nothing.
class NimUIAreaLayout : public NimUILayout {
 public:
  NimUIAreaLayout(int32_t width, int32_t height) : mWidth(width), mHeight(height) {}

  void SetGeometry(int32_t, int32_t, int32_t, int32_t) override {}
  void GetMinimumSize(int32_t* width, int32_t* height) override {
    if (width != nullptr) *width = mWidth;
    if (height != nullptr) *height = mHeight;
  }

 private:
  int32_t mWidth;
  int32_t mHeight;
};
