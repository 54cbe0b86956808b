#pragma once

#include <cstdint>
#include <memory>

#include "gui/layout/NimUIContainingLayout.h"

class NimUIPane;

// Up to five items: the top and bottom bands take their heights across the whole inner width, the
// left and right items their widths between them, the centre what is left. An empty slot takes no
// room and no spacing. The layout owns its items; setting a slot deletes the item it held.
class NimUIBorderLayout : public NimUIContainingLayout {
 public:
  NimUIBorderLayout(int32_t margin, int32_t spacing);
  ~NimUIBorderLayout() override;

  void SetTop(NimUILayout* layout);
  void SetBottom(NimUILayout* layout);
  void SetLeft(NimUILayout* layout);
  void SetRight(NimUILayout* layout);
  void SetCenter(NimUILayout* layout);
  void SetTopPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment);
  void SetBottomPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment);
  void SetLeftPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment);
  void SetRightPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment);
  void SetCenterPane(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment);

  void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void GetMinimumSize(int32_t* width, int32_t* height) override;
  bool HasHeightForWidth() override;
  int32_t HeightForWidth(int32_t width) override;

 private:
  struct Minimums {
    int32_t leftWidth, leftHeight, rightWidth, rightHeight, topWidth, topHeight;
    int32_t bottomWidth, bottomHeight, centerWidth, centerHeight;
  };
  static void Replace(std::unique_ptr<NimUILayout>& slot, NimUILayout* layout);
  Minimums ReadMinimums() const;
  // The inner height for an inner width, with the heights of height-for-width items at that width.
  int32_t InnerHeightFor(const Minimums& minimums, int32_t innerWidth);

  std::unique_ptr<NimUILayout> mLeft;
  std::unique_ptr<NimUILayout> mRight;
  std::unique_ptr<NimUILayout> mTop;
  std::unique_ptr<NimUILayout> mBottom;
  std::unique_ptr<NimUILayout> mCenter;
};
