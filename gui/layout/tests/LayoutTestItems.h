#pragma once

#include <cstdint>
#include <memory>

#include "gui/core/NimUIGeometry.h"
#include "gui/layout/NimUILayout.h"
#include "gui/pane/NimUIPane.h"
#include "gui/testing/NimUITestFixture.h"

// A layout item of a fixed minimum that records where it was put. Given an area, it has height for
// width like wrapped text: the area spread over the width, rounded up.
class RecordingItem : public NimUILayout {
 public:
  RecordingItem(int32_t width, int32_t height, int32_t horizontal = 0, int32_t vertical = 0, int32_t area = 0)
      : mWidth(width), mHeight(height), mArea(area) {
    SetAlignment(horizontal, vertical);
  }
  void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) override {
    placed = NimUIRect{y, x, y + height, x + width};
    ++placements;
  }
  void GetMinimumSize(int32_t* width, int32_t* height) override {
    *width = mWidth;
    *height = mArea != 0 ? HeightForWidth(mWidth) : mHeight;
  }
  bool HasHeightForWidth() override { return mArea != 0; }
  int32_t HeightForWidth(int32_t width) override {
    if (mArea == 0) return -1;
    const int32_t w = width > 0 ? width : 1;
    return (mArea + w - 1) / w;
  }

  NimUIRect placed;
  int32_t placements = 0;

 private:
  int32_t mWidth;
  int32_t mHeight;
  int32_t mArea;
};

// A free pane tree (outside any window) whose plain panes have the minimum size a test gives them.
class LayoutTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    mRoot = std::make_unique<NimUIPane>(NimUIRect{0, 0, 400, 600}, nullptr);
    mRoot->CompleteConstruction();
  }
  void TearDown() override {
    mRoot.reset();
    NimUITestFixture::TearDown();
  }
  NimUIPane* Pane(int32_t minimumWidth, int32_t minimumHeight) {
    NimUIPane* pane = NimUIPane::Create(mRoot.get(), 0, nullptr);
    pane->SetMinimumSizeFloor(minimumWidth, minimumHeight);
    return pane;
  }
  std::unique_ptr<NimUIPane> mRoot;
};
