#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPaneContaining.h"

class ColorSettingsOwner;
class NimUIPaneCheckBox;
class NimUIPaneLabelledGroup;
class NimUIPanePopup;
class NimUIPaneRadioButton;

// The colour management settings of a hot folder or of the preferences, edited through their
// owner's colour interface: one set for all objects or separate sets for images and other
// objects, and per set whether colour management is on, the source and target profile of each
// colour space and the rendering intent. Every change of the user goes to the owner at once and
// is broadcast as 'pvlu'. This is the part of the colour engine's settings pane that the hot
// folder editor needs; the engine choice and the output-intent overrides are not offered here.
class GovColorManagementPane : public NimUIPaneContaining {
 public:
  static constexpr int kImageData = 920151;
  static constexpr int kOtherData = 920152;

  GovColorManagementPane(NimUIPane* parent, uint32_t id, ColorSettingsOwner* settings);
  ~GovColorManagementPane() override;

  // Re-reads every setting from the owner.
  void Refresh();
  // Every control shows the text in the help area; an empty text takes them out of it.
  void SetHelpText(const std::u16string& text);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  NimUIPaneRadioButton* GetSameButton() const { return mSame; }
  NimUIPaneRadioButton* GetSeparateButton() const { return mSeparate; }
  // Category 0 images, 1 other objects (all objects while one set serves all).
  NimUIPaneCheckBox* GetEnableBox(int32_t category) const { return mCategories[category].enable; }
  NimUIPanePopup* GetProfilePopup(int32_t category, int32_t kind) const { return mCategories[category].profiles[kind]; }
  NimUIPanePopup* GetIntentPopup(int32_t category) const { return mCategories[category].intent; }
  NimUIPaneLabelledGroup* GetCategoryGroup(int32_t category) const { return mCategories[category].group; }

 private:
  struct Category {
    int dataType = 0;
    NimUIPaneLabelledGroup* group = nullptr;
    NimUIPaneCheckBox* enable = nullptr;
    NimUIPanePopup* profiles[8] = {};
    NimUIPanePopup* intent = nullptr;
  };
  void BuildCategory(Category& category, int dataType);
  void RefreshCategory(Category& category);

  ColorSettingsOwner* mSettings;
  NimUIPaneRadioButton* mSame = nullptr;
  NimUIPaneRadioButton* mSeparate = nullptr;
  Category mCategories[2];
  bool mRefreshing = false;
  bool mHasHelp = false;
};
