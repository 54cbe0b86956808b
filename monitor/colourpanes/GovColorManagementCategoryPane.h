#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"

class GauIllegalValueSavePopup;
class GovColorManagementCategoryModel;
class NimUIPaneCheckBox;
class NimUIPanePopup;
class NimUIPaneStaticText;

// Edits one object category of the colour settings through its model: whether colour management
// is on, the source and target ICC profile of gray, RGB, CMYK and Lab, whether the output intent
// overrides them, the rendering intent and (when shown) the colour-matching module. Every change
// of the user goes to the model at once and is broadcast as 'pvlu'.
class GovColorManagementCategoryPane : public NimUIPaneContaining {
 public:
  static constexpr int kProfileCount = 8;

  // The model is not owned and must outlive the pane.
  GovColorManagementCategoryPane(NimUIPane* parent, GovColorManagementCategoryModel* model, bool showEngine);
  ~GovColorManagementCategoryPane() override;

  // Shows the model's values and enables the controls that they leave meaningful.
  void Refresh();
  // Every control but the engine's shows the text in the help area; an empty text takes them out.
  void SetHelpText(const std::u16string& text);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GovColorManagementCategoryModel* GetModel() const { return mModel; }
  NimUIPaneCheckBox* GetEnableBox() const { return mEnable; }
  NimUIPaneCheckBox* GetOtherTargetBox() const { return mOtherTarget; }
  NimUIPaneCheckBox* GetSourceOverrideBox() const { return mSourceOverride; }
  NimUIPaneCheckBox* GetTargetOverrideBox() const { return mTargetOverride; }
  // Profile index 0 .. 7: even indices the source column, odd ones the target column.
  NimUIPanePopup* GetProfilePopup(int32_t profileIndex) const { return mProfilePopups[profileIndex]; }
  // Row 0 .. 3 (gray, RGB, CMYK, Lab); column 0 source, 1 target.
  NimUIPaneStaticText* GetRowLabel(int32_t row, int32_t column) const { return mRowLabels[column][row]; }
  NimUIPaneStaticText* GetSourceLabel() const { return mSourceLabel; }
  NimUIPanePopup* GetIntentPopup() const { return mIntentPopup; }
  // Null when the engine is not shown.
  NimUIPanePopup* GetEnginePopup() const { return mEnginePopup; }

 private:
  void FillIntentPopup();
  void SelectIntent();
  void FillEnginePopup();
  void SelectEngine();
  void LoadProfileLists();
  void UpdateEnabling();
  // The help takers, for setting and removing the help.
  std::vector<NimUIPane*> HelpPanes() const;
  // The index of the first real entry of the intent and engine popups.
  int32_t Base() const { return mHasDefaultEntries ? 2 : 0; }

  GovColorManagementCategoryModel* mModel;
  bool mShowEngine;
  bool mHasHelp = false;
  // Whether the intent and engine popups were filled with "(Default)" and its separator first;
  // their selection follows their items, not the enabled state of the moment.
  bool mHasDefaultEntries = false;
  NimUIPaneCheckBox* mEnable = nullptr;
  NimUIPaneCheckBox* mOtherTarget = nullptr;
  NimUIPaneStaticText* mSourceLabel = nullptr;
  NimUIPaneStaticText* mTargetLabel = nullptr;
  NimUIPaneStaticText* mAlignLabel = nullptr;
  NimUIPaneStaticText* mRowLabels[2][4] = {};
  NimUIPanePopup* mProfilePopups[kProfileCount] = {};
  std::unique_ptr<GauIllegalValueSavePopup> mProfiles[kProfileCount];
  NimUIPaneCheckBox* mSourceOverride = nullptr;
  NimUIPaneCheckBox* mTargetOverride = nullptr;
  NimUIPaneStaticText* mEngineLabel = nullptr;
  NimUIPanePopup* mEnginePopup = nullptr;
  NimUIPaneStaticText* mIntentLabel = nullptr;
  NimUIPanePopup* mIntentPopup = nullptr;
};
