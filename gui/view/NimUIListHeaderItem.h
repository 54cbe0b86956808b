#pragma once

#include <cstdint>
#include <string>

// What the platform header control holds for one visible column, passed by value between the
// header pane and its control.
struct NimUIListHeaderItem {
  static constexpr int32_t kSortInverted = 0;
  static constexpr int32_t kSortNormal = 1;

  std::u16string title;
  int32_t width = 0;
  int32_t minimumWidth = 0;
  bool sortable = true;
  int32_t sortDirection = kSortNormal;
};
