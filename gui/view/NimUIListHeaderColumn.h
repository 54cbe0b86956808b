#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

// The header's record of one logical column. Its width lives in the platform item while the
// column is shown; a hidden column's width reads as its minimum width.
struct NimUIListHeaderColumn {
  static constexpr int32_t kDefaultWidth = 10;

  explicit NimUIListHeaderColumn(const std::u16string& columnTitle) : title(columnTitle) {}

  // The larger of the width the view asks for and the width the column's empty cell needs.
  int32_t GetMinimumWidth() const { return std::max(nominalWidth, contentWidth); }

  std::u16string title;
  int32_t nominalWidth = kDefaultWidth;
  int32_t contentWidth = kDefaultWidth;
  // Share of the free width when the header sizes its columns by weight.
  int32_t weight = 1;
  bool sortable = true;
  bool visible = true;
};
