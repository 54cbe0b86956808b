#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"

class NimUIPaneImage;

// A row or column of picture tabs, as on the left of the monitor's main window: each tab shows
// its selected image when selected, else its hover image under the mouse, else its normal image.
// A hit on a tab selects it ('pval', then 'pvlu'); a filler takes the rest of the length.
class GauImageTabs : public NimUIPaneContaining {
 public:
  // Orientation 0 a row, 1 a column. One tab per selected name; the normal and hover lists have
  // an entry per tab. Without a filler name the filler is an empty label.
  GauImageTabs(NimUIPane* superPane, int32_t style, int32_t orientation, const std::string& imageGroup,
               const std::vector<std::string>& selectedNames, const std::vector<std::string>& normalNames,
               const std::vector<std::string>& hoverNames, const std::string& fillerName);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // Selecting the selected tab broadcasts nothing.
  void SetSelectedIndex(int32_t index);
  int32_t GetSelectedIndex() const { return mSelectedIndex; }
  int32_t GetHoverIndex() const { return mHoverIndex; }
  // The tabs' names: their tooltips and their texts (which name them for assistive technology).
  // Empty texts leave their tabs without either.
  void SetToolTips(const std::vector<std::u16string>& texts);
  int32_t CountTabs() const { return static_cast<int32_t>(mImages.size()); }
  NimUIPaneImage* GetTab(int32_t index) const { return mImages.at(static_cast<size_t>(index)); }

 private:
  void ShowImages();
  int32_t IndexOf(const NimSys::Broadcaster* sender) const;

  std::vector<NimUIPaneImage*> mImages;
  std::vector<std::string> mSelectedNames;
  std::vector<std::string> mNormalNames;
  std::vector<std::string> mHoverNames;
  std::string mImageGroup;
  int32_t mSelectedIndex;
  int32_t mHoverIndex;
};
