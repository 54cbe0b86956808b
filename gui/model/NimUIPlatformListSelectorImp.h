#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/NimUIInputRecords.h"

// The platform side of the multiple-selection list selector: the desktop's conventions for clicks
// and navigation keys. True means the input was handled.
class NimUIPlatformListSelectorImp {
 public:
  NimUIPlatformListSelectorImp() = default;
  NimUIPlatformListSelectorImp(const NimUIPlatformListSelectorImp&) = delete;
  NimUIPlatformListSelectorImp& operator=(const NimUIPlatformListSelectorImp&) = delete;
  virtual ~NimUIPlatformListSelectorImp() = default;

  virtual bool HandleClick(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIClickRecord& click) = 0;
  virtual bool HandleNavigationKey(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIKeyRecord& key) = 0;
};
