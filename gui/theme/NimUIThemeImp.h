#pragma once

#include <cstdint>

#include "gui/theme/NimUIThemeColor.h"

class NimUIPane;
class NimUITheme;

// The platform look of a theme: background and text colour of the panes that use it.
class NimUIThemeImp {
 public:
  explicit NimUIThemeImp(NimUITheme* theme) : mTheme(theme) {}
  NimUIThemeImp(const NimUIThemeImp&) = delete;
  NimUIThemeImp& operator=(const NimUIThemeImp&) = delete;
  virtual ~NimUIThemeImp() = default;

  virtual void AttachToPane(NimUIPane* pane) = 0;
  virtual void PaintBackground(NimUIPane* pane) = 0;
  virtual int32_t GetMetric(int32_t index) = 0;
  virtual NimUIThemeColor GetColor(int32_t index) = 0;

  NimUITheme* GetTheme() const { return mTheme; }

 private:
  NimUITheme* mTheme;
};
