/*
 * Declares the interface through which NimUIPlatformTreeSelector, which owns one imp, passes on
 * clicks and navigation keys. The shown rows come in with each call, so an implementation need not
 * keep them.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/NimUIInputRecords.h"
#include "gui/model/NimUITreePath.h"

// The platform side of the multiple-selection tree selector. True means the input was handled.
class NimUIPlatformTreeSelectorImp {
 public:
  NimUIPlatformTreeSelectorImp() = default;
  NimUIPlatformTreeSelectorImp(const NimUIPlatformTreeSelectorImp&) = delete;
  NimUIPlatformTreeSelectorImp& operator=(const NimUIPlatformTreeSelectorImp&) = delete;
  // Virtual because the owner deletes the imp through this base.
  virtual ~NimUIPlatformTreeSelectorImp() = default;

  virtual bool HandleClick(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                           const NimUIClickRecord& click) = 0;
  virtual bool HandleNavigationKey(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                                   const NimUIKeyRecord& key) = 0;
};
