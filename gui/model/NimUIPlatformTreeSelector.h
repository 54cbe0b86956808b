#pragma once

#include <memory>

#include "gui/model/NimUITreeSelector.h"

class NimUIPlatformTreeSelectorImp;
class NimUITreeSelection;

// Multiple selection of tree nodes with the platform's conventions (its imp), and the select-all
// and deselect-all commands over the shown nodes, which keep lead and anchor where they were.
class NimUIPlatformTreeSelector : public NimUITreeSelector {
 public:
  // The selection is not owned; without one nothing is handled.
  explicit NimUIPlatformTreeSelector(NimUITreeSelection* selection);
  ~NimUIPlatformTreeSelector() override;

  bool HandleClick(const std::vector<NimUITreePath>& rows, int32_t viewIndex, const NimUIClickRecord& click) override;
  bool HandleNavigationKey(const std::vector<NimUITreePath>& rows, int32_t viewIndex,
                           const NimUIKeyRecord& key) override;
  bool UpdateCommandStatus(const std::vector<NimUITreePath>& rows, NimUIMenuItem* item) override;
  bool ExecuteCommand(const std::vector<NimUITreePath>& rows, NimUIEvent* event) override;

 private:
  NimUITreeSelection* mSelection;
  std::unique_ptr<NimUIPlatformTreeSelectorImp> mImp;
};
