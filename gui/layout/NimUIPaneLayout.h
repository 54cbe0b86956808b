#pragma once

#include <cstdint>

#include "gui/layout/NimUIContainingLayout.h"

class NimUIPane;

// One pane as a layout item (the pane is not owned). Its margin is 0 unless changed. While
// disabled it asks for no room and places nothing.
class NimUIPaneLayout : public NimUIContainingLayout {
 public:
  NimUIPaneLayout(NimUIPane* pane, int32_t horizontalAlignment, int32_t verticalAlignment);

  // The margin is taken off an axis only when the extent along it is at least twice the margin;
  // the pane's bound sub-panes follow its new frame.
  void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void GetMinimumSize(int32_t* width, int32_t* height) override;
  void GetPreferredSize(int32_t* width, int32_t* height) override;
  bool HasHeightForWidth() override;
  // The pane's own answer; the margin is not taken off.
  int32_t HeightForWidth(int32_t width) override;

  NimUIPane* GetPane() const { return mPane; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }
  bool IsEnabled() const { return mEnabled; }

 private:
  NimUIPane* mPane;
  bool mEnabled;
};
