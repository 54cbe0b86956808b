#pragma once

#include <memory>

#include "gui/model/NimUIListSelector.h"

class NimUIListSelection;
class NimUIPlatformListSelectorImp;

// Multiple selection with the platform's conventions for clicks and keys (its imp), and the
// select-all and deselect-all commands, which keep lead and anchor where they were.
class NimUIPlatformListSelector : public NimUIListSelector {
 public:
  // The selection is not owned; without one nothing is handled.
  explicit NimUIPlatformListSelector(NimUIListSelection* selection);
  ~NimUIPlatformListSelector() override;

  bool HandleClick(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIClickRecord& click) override;
  bool HandleNavigationKey(const std::vector<int32_t>& rows, int32_t viewIndex, const NimUIKeyRecord& key) override;
  bool UpdateCommandStatus(const std::vector<int32_t>& rows, NimUIMenuItem* item) override;
  bool ExecuteCommand(const std::vector<int32_t>& rows, NimUIEvent* event) override;

 private:
  NimUIListSelection* mSelection;
  std::unique_ptr<NimUIPlatformListSelectorImp> mImp;
};
