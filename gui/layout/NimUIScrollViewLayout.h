#pragma once

#include <cstdint>

#include "gui/layout/NimUILayout.h"

class NimUIPane;
class NimUIPaneScrollBar;

// Places the parts of a scroll view: the content, a header above it that scrolls horizontally
// with it, the horizontal bar along the bottom, the vertical bar along the right and a corner pane
// above the vertical bar beside the header. None of the panes is owned. A direction whose content
// extent does not count (it has a scroll bar) asks for the default extent of 100 only.
class NimUIScrollViewLayout : public NimUILayout {
 public:
  NimUIScrollViewLayout() = default;

  void SetContent(NimUIPane* content) { mContent = content; }
  void SetHeader(NimUIPane* header) { mHeader = header; }
  void SetCorner(NimUIPane* corner) { mCorner = corner; }
  void SetHorizontalBar(NimUIPaneScrollBar* bar) { mHorizontalBar = bar; }
  // Shows the corner pane only while both a vertical bar and a header are set.
  void SetVerticalBar(NimUIPaneScrollBar* bar);
  void UpdateCornerVisibility();
  void SetContentWidthCounts(bool counts) { mContentWidthCounts = counts; }
  void SetContentHeightCounts(bool counts) { mContentHeightCounts = counts; }

  NimUIPane* GetContent() const { return mContent; }
  NimUIPane* GetHeader() const { return mHeader; }
  NimUIPane* GetCorner() const { return mCorner; }
  NimUIPaneScrollBar* GetHorizontalBar() const { return mHorizontalBar; }
  NimUIPaneScrollBar* GetVerticalBar() const { return mVerticalBar; }

  void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void GetMinimumSize(int32_t* width, int32_t* height) override;

 private:
  NimUIPane* mHeader = nullptr;
  NimUIPane* mCorner = nullptr;
  NimUIPaneScrollBar* mHorizontalBar = nullptr;
  NimUIPaneScrollBar* mVerticalBar = nullptr;
  NimUIPane* mContent = nullptr;
  int32_t mDefaultContentWidth = 100;
  int32_t mDefaultContentHeight = 100;
  bool mContentWidthCounts = false;
  bool mContentHeightCounts = false;
};
