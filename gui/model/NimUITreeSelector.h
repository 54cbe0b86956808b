#pragma once

#include <cstdint>
#include <vector>

#include "gui/core/NimUIInputRecords.h"
#include "gui/model/NimUITreePath.h"

class NimUIEvent;
class NimUIMenuItem;

// The tree counterpart of NimUIListSelector: rows are the paths of the shown nodes in display
// order, a view index a position in them or -1; another position throws std::out_of_range.
class NimUITreeSelector {
 public:
  NimUITreeSelector() = default;
  NimUITreeSelector(const NimUITreeSelector&) = delete;
  NimUITreeSelector& operator=(const NimUITreeSelector&) = delete;
  virtual ~NimUITreeSelector() = default;

  virtual bool HandleClick(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                           const NimUIClickRecord& click) = 0;
  virtual bool HandleNavigationKey(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                                   const NimUIKeyRecord& key) = 0;
  virtual bool UpdateCommandStatus(const std::vector<NimUITreePath>& rows, NimUIMenuItem* item) = 0;
  virtual bool ExecuteCommand(const std::vector<NimUITreePath>& rows, NimUIEvent* event) = 0;
};
