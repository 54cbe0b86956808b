/*
 * Clamps the inherited minimum width: with margin 10, a pane asking for 300 reports 25.
 */
#include "monitor/config/GauLimiterLayout.h"

void GauLimiterLayout::GetMinimumSize(int32_t* width, int32_t* height) {
  int32_t minimumWidth = 0;
  NimUIPaneLayout::GetMinimumSize(&minimumWidth, height);
  const int32_t cap = 2 * GetMargin() + 5;
  if (minimumWidth > cap) minimumWidth = cap;
  if (width != nullptr) *width = minimumWidth;
}
