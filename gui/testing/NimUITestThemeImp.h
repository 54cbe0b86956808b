/*
 * Stands in for a theme's drawing in tests: painting draws nothing and only leaves the pane behind
 * for GetLastPainted, and every metric or colour query gets one fixed answer.
 */
#pragma once

#include <cstdint>
#include <string>

#include "gui/theme/NimUIThemeImp.h"

// A theme's look that records which panes took it and had their background painted.
class NimUITestThemeImp : public NimUIThemeImp {
 public:
  NimUITestThemeImp(NimUITheme* theme, const char* look) : NimUIThemeImp(theme), mLook(look) {}

  void AttachToPane(NimUIPane*) override { ++mAttachCount; }
  void PaintBackground(NimUIPane* pane) override {
    ++mPaintCount;
    mLastPainted = pane;
  }
  int32_t GetMetric(int32_t) override { return 17; }
  NimUIThemeColor GetColor(int32_t) override { return NimUIThemeColor(1.0f, 0.0f, 0.0f); }

  NimUIPane* GetLastPainted() const { return mLastPainted; }

 private:
  std::string mLook;
  int32_t mAttachCount = 0;
  int32_t mPaintCount = 0;
  // Not owned; null until the first paint.
  NimUIPane* mLastPainted = nullptr;
};
