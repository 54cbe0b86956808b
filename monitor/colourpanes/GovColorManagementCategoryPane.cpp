/*
 * Builds the colour management settings pane and keeps its controls in step with a
 * GovColorManagementCategoryModel, which holds the actual values. The constructor creates and
 * fills the controls, Refresh copies the model into them, and ListenToMessage writes the user's
 * choices back and broadcasts "pvlu" to the pane's own listeners. Popup entries are tied to model
 * values by their position, so the tables at the top, the fill methods and the select methods have
 * to agree on the order. Whether two default entries precede the real ones is decided when the
 * intent popup is filled, and the methods for both popups rely on that.
 */
#include "monitor/colourpanes/GovColorManagementCategoryPane.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "colour/BCMProfileCatalog.h"
#include "colour/GovColorManagementCategoryModel.h"
#include "monitor/colourpanes/GovColorPanesStrings.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauIllegalValueSavePopup.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// The row labels (gray, RGB, CMYK, Lab) and the ids of the source column's labels and popups and
// of the target column's popups.
const int32_t kRowTexts[] = {11010066, 11010067, 11010068, 11010069};
const uint32_t kSourceLabelIDs[] = {7, 12, 15, 18};
const uint32_t kSourcePopupIDs[] = {9, 13, 16, 19};
const uint32_t kTargetPopupIDs[] = {11, 14, 17, 20};

// The intent entries after the optional default entries, as model values.
const int32_t kIntentTexts[] = {11010092, 11010093, 11010094, 11010095, 11010096};
// Indexed by the popup entry, counted from the first real one: entry 1 means model value 3, entry
// 2 means 4. SelectIntent spells out the reverse mapping, so a change here needs the same change
// there.
const int kIntentOfEntry[] = {0, 3, 4, 2, 1};

struct Engine {
  int32_t textID;
  int value;
};
// The order is that of the popup, not of the values: 1, 3, 2. SelectEngine counts on it.
const Engine kEngines[] = {{11010111, 1}, {11010113, 3}, {11010112, 2}};

// Replaces only the first "%1"; a pattern without one comes back unchanged.
std::u16string Replace1(std::u16string pattern, const std::u16string& value) {
  const size_t at = pattern.find(u"%1");
  if (at != std::u16string::npos) pattern.replace(at, 2, value);
  return pattern;
}

// A pane that only takes room: the indent and the gaps of the layout.
NimUIPane* Gap(NimUIPane* superPane, int32_t width) {
  auto* gap = new NimUIPaneContaining(superPane, 0, nullptr);
  gap->SetMinimumSizeFloor(width, 0);
  return gap;
}

// Starts a horizontal box with a gap of the given width, so that whatever is added next stands
// indented.
NimUIBoxLayout* Row(NimUIPane* superPane, int32_t indent) {
  auto* row = new NimUIBoxLayout(0, 0, 0);
  row->AddPane(Gap(superPane, indent), 0, 0, 0);
  return row;
}
}  // namespace

GovColorManagementCategoryPane::GovColorManagementCategoryPane(NimUIPane* parent,
                                                               GovColorManagementCategoryModel* model, bool showEngine)
    : NimUIPaneContaining(parent, 0, nullptr), mModel(model), mShowEngine(showEngine) {
  // Has to run before the first GovColorPanesText call below.
  GovColorPanesStringsInit();
  mEnable = new NimUIPaneCheckBox(this, 3, GovColorPanesText(11010060));
  mOtherTarget = new NimUIPaneCheckBox(this, 6, GovColorPanesText(11010075));
  mSourceLabel = new NimUIPaneStaticText(this, 8, GovColorPanesText(11010064), 0);
  mTargetLabel = new NimUIPaneStaticText(this, 10, GovColorPanesText(11010065), 0);
  // Keeps the target column under the source column.
  mAlignLabel = new NimUIPaneStaticText(this, 0, GovColorPanesText(11010064), 0);
  mAlignLabel->SetVisible(false);
  auto* sourceGrid = new NimUIGridLayout(2, 4, 0, 5);
  auto* targetGrid = new NimUIGridLayout(2, 4, 0, 5);
  for (NimUIGridLayout* grid : {sourceGrid, targetGrid}) {
    grid->SetColumnWeight(0, 0);
    grid->SetColumnWeight(1, 1);
  }
  // Source and target popups alternate in mProfilePopups: row 2 (CMYK) has its source at index 4
  // and its target at 5. The model's profile index k follows the same numbering.
  for (int row = 0; row < 4; ++row) {
    mRowLabels[0][row] = new NimUIPaneStaticText(this, kSourceLabelIDs[row], GovColorPanesText(kRowTexts[row]), 0);
    mRowLabels[1][row] = new NimUIPaneStaticText(this, 0, GovColorPanesText(kRowTexts[row]), 0);
    mProfilePopups[row * 2] = new NimUIPanePopup(this, kSourcePopupIDs[row]);
    mProfilePopups[row * 2 + 1] = new NimUIPanePopup(this, kTargetPopupIDs[row]);
    sourceGrid->AddPane(0, row, mRowLabels[0][row], 0, 0);
    sourceGrid->AddPane(1, row, mProfilePopups[row * 2], 0, 0);
    targetGrid->AddPane(0, row, mRowLabels[1][row], 0, 0);
    targetGrid->AddPane(1, row, mProfilePopups[row * 2 + 1], 0, 0);
  }
  // Wraps each popup so that it can also show a profile text missing from its list. The wrappers,
  // not the popups, report profile changes to this pane.
  for (int k = 0; k < kProfileCount; ++k) mProfiles[k] = std::make_unique<GauIllegalValueSavePopup>(mProfilePopups[k]);
  const std::u16string overrides = GovColorPanesText(11010130);
  mSourceOverride = new NimUIPaneCheckBox(this, 25, overrides);
  mTargetOverride = new NimUIPaneCheckBox(this, 26, GovColorPanesText(11010131));
  // Without the engine choice these two controls are not created, which is why the loops over
  // controls test for null.
  if (mShowEngine) {
    mEngineLabel = new NimUIPaneStaticText(this, 21, GovColorPanesText(11010120), 0);
    mEnginePopup = new NimUIPanePopup(this, 22);
  }
  mIntentLabel = new NimUIPaneStaticText(this, 23, GovColorPanesText(11010090), 0);
  mIntentPopup = new NimUIPanePopup(this, 24);
  // Also sets mHasDefaultEntries, so it must come before FillEnginePopup and Refresh, which depend
  // on that flag.
  FillIntentPopup();

  auto* sourceColumn = new NimUIBoxLayout(1, 0, 5);
  sourceColumn->AddLayout(sourceGrid, 0);
  sourceColumn->AddPane(mSourceOverride, 0, 0, 0);
  auto* sourceRow = new NimUIBoxLayout(0, 0, 0);
  sourceRow->AddPane(mSourceLabel, 0, 0, 0);
  sourceRow->AddPane(Gap(this, 10), 0, 0, 0);
  sourceRow->AddLayout(sourceColumn, 1);
  auto* targetRow = new NimUIBoxLayout(0, 0, 5);
  targetRow->AddPane(mTargetLabel, 0, 0, 0);
  targetRow->AddPane(mOtherTarget, 1, 0, 0);
  auto* targetColumn = new NimUIBoxLayout(1, 0, 5);
  targetColumn->AddLayout(targetGrid, 0);
  targetColumn->AddPane(mTargetOverride, 0, 0, 0);
  auto* targetPopups = new NimUIBoxLayout(0, 0, 0);
  // Repeats the source label's text and the 10-wide gap of the source row, so that both grids
  // begin at the same horizontal position.
  targetPopups->AddPane(mAlignLabel, 0, 0, 0);
  targetPopups->AddPane(Gap(this, 10), 0, 0, 0);
  targetPopups->AddLayout(targetColumn, 1);
  auto* choices = new NimUIGridLayout(2, 2, 0, 5);
  choices->SetColumnWeight(0, 0);
  // The engine takes row 0 and the intent row 1; without the engine, row 0 simply stays empty.
  if (mShowEngine) {
    choices->AddPane(0, 0, mEngineLabel, 0, 0);
    choices->AddPane(1, 0, mEnginePopup, 0, 0);
  }
  choices->AddPane(0, 1, mIntentLabel, 0, 0);
  choices->AddPane(1, 1, mIntentPopup, 0, 0);
  auto* indented = new NimUIBoxLayout(1, 0, 5);
  indented->AddLayout(sourceRow, 0);
  indented->AddLayout(targetRow, 0);
  indented->AddLayout(targetPopups, 0);
  indented->AddLayout(choices, 0);
  // Everything below the enabling check box is indented by 15, to show that it depends on that
  // box.
  NimUIBoxLayout* indent = Row(this, 15);
  indent->AddLayout(indented, 1);
  auto* column = new NimUIBoxLayout(1, 0, 5);
  column->AddPane(mEnable, 0, 0, 0);
  column->AddLayout(indent, 0);
  SetLayout(column);

  // The lists must be loaded before Refresh, which compares the model's selections with their
  // sizes; the engine popup likewise needs its entries before one can be selected.
  LoadProfileLists();
  if (mShowEngine) FillEnginePopup();
  Refresh();
  // Listening starts only after the controls have been filled and set, so that this first setup
  // does not come back as changes made by the user.
  for (auto& profile : mProfiles) profile->AddListener(this);
  const std::vector<NimUIPane*> listened = {mOtherTarget,    mEnable,      mSourceOverride,
                                            mTargetOverride, mIntentPopup, mEnginePopup};
  for (NimUIPane* control : listened)
    if (control != nullptr) control->AddListener(this);
}

// An empty text withdraws the help registrations while the controls still exist.
GovColorManagementCategoryPane::~GovColorManagementCategoryPane() { SetHelpText(std::u16string()); }

// The default entries are offered only if the enabled state is 0 at this moment. Refresh does not
// fill the popup again, so the entries and the flag stay as they are when the user later switches
// the state.
void GovColorManagementCategoryPane::FillIntentPopup() {
  mHasDefaultEntries = mModel->GetEnabledState() == 0;
  mIntentPopup->RemoveAllItems();
  if (mHasDefaultEntries) {
    mIntentPopup->AppendItem(GovColorPanesText(11010091), 0);
    // The blank entry takes up a position too, so the real entries start at index 2 instead of 0.
    mIntentPopup->AppendItem(std::u16string(), 0);
  }
  for (int32_t text : kIntentTexts) mIntentPopup->AppendItem(GovColorPanesText(text), 0);
}

// Translates the model's intent into a popup position. Value 4 belongs to the third real entry:
// index 2 without default entries, index 4 with them. A value without a case shows the entry at
// index 0.
void GovColorManagementCategoryPane::SelectIntent() {
  const int32_t base = Base();
  int32_t entry = 0;
  switch (mModel->GetRenderingIntent()) {
    case -2:
      // Without default entries there is nothing to show for -2, so the model itself is moved to
      // 0, which matches index 0. Showing the pane can therefore change the model.
      if (!mHasDefaultEntries) mModel->SetRenderingIntent(0);
      break;
    case 0:
      entry = base;
      break;
    case 3:
      entry = base + 1;
      break;
    case 4:
      entry = base + 2;
      break;
    case 2:
      entry = base + 3;
      break;
    case 1:
      entry = base + 4;
      break;
    default:
      break;
  }
  mIntentPopup->SetSelectedIndex(entry);
}

void GovColorManagementCategoryPane::FillEnginePopup() {
  GTable<int> available;
  // Without a catalogue the table stays empty, and every engine gets the text for a missing
  // module.
  if (BCMProfileCatalog* catalog = BCMProfileCatalog::Get()) catalog->GetAvailableCMMs(available);
  mEnginePopup->RemoveAllItems();
  if (mHasDefaultEntries) {
    // Engine entries carry the model value as their item value, here -1 for the default, so
    // ListenToMessage can pass it on without a mapping table.
    mEnginePopup->AppendItem(GovColorPanesText(11010091), -1);
    mEnginePopup->AppendItem(std::u16string(), 0);
  }
  for (const Engine& engine : kEngines) {
    bool listed = false;
    for (int id : available) listed = listed || id == engine.value;
    const std::u16string name = GovColorPanesText(engine.textID);
    // A module that this machine lacks stays choosable, so that a setting made elsewhere is kept.
    mEnginePopup->AppendItem(listed ? name : Replace1(GovColorPanesText(11010121), name), engine.value);
  }
}

// Works like SelectIntent, with the positions of kEngines: value 2 is the third real entry, so it
// is at index 4 with default entries. Where those are absent, -1 is replaced in the model by 1,
// the engine at index 0.
void GovColorManagementCategoryPane::SelectEngine() {
  const int32_t base = Base();
  int32_t entry = 0;
  switch (mModel->GetEngine()) {
    case -1:
      if (!mHasDefaultEntries) mModel->SetEngine(1);
      break;
    case 1:
      entry = base;
      break;
    case 3:
      entry = base + 1;
      break;
    case 2:
      entry = base + 2;
      break;
    default:
      break;
  }
  mEnginePopup->SetSelectedIndex(entry);
}

// Keeps the order of the model's lists, because a selection is exchanged with the model as an
// index into them. Old values are cleared first, so a repeated call does not add them twice.
void GovColorManagementCategoryPane::LoadProfileLists() {
  for (int k = 0; k < kProfileCount; ++k) {
    GTable<GString> texts;
    mModel->GetProfileList(k, texts);
    std::vector<std::u16string> values;
    for (const GString& text : texts) values.push_back(GStringToWString(text));
    mProfiles[k]->ClearValues();
    mProfiles[k]->SetValues(values);
  }
}

// Brings all controls to the state of the model. It runs after each check box click and profile
// choice, so a control that the user changed without effect on the model falls back to the model's
// value.
void GovColorManagementCategoryPane::Refresh() {
  const int state = mModel->GetEnabledState();
  // Only 2 counts as off; state 0, the default, therefore shows as checked, as do the override
  // boxes for values other than 2.
  mEnable->SetChecked(state != 2 ? 1 : 0);
  mSourceOverride->SetChecked(mModel->GetOverrideSource() != 2 ? 1 : 0);
  mTargetOverride->SetChecked(mModel->GetOverrideTarget() != 2 ? 1 : 0);
  // The box asks for a different target while the model stores "same as source", so the value is
  // turned round here and again in ListenToMessage.
  mOtherTarget->SetChecked(mModel->IsSameAsSource() ? 0 : 1);
  for (int k = 0; k < kProfileCount; ++k) {
    const int selection = mModel->GetProfileSelection(k);
    // A profile that the list lacks is shown by its own text, so that it is not replaced unasked.
    if (selection < 0 || selection >= static_cast<int>(mProfiles[k]->GetValues().size())) {
      GString text;
      mModel->GetProfileText(text, k);
      mProfiles[k]->SetIllegalText(GStringToWString(text));
    }
    mProfiles[k]->Select(selection);
  }
  SelectIntent();
  if (mShowEngine) SelectEngine();
  UpdateEnabling();
}

// Derives two levels: the source controls need an enabled pane and a state other than 2, the
// target controls also need a target that differs from the source. With the same target, the
// target popups and their override are greyed while the box that would free them stays usable.
void GovColorManagementCategoryPane::UpdateEnabling() {
  const bool source = GetEnabledFlag() && mModel->GetEnabledState() != 2;
  const bool target = source && !mModel->IsSameAsSource();
  // Follows the pane alone and not the state; otherwise the user could not switch colour
  // management on again.
  mEnable->SetEnabled(GetEnabledFlag());
  const std::vector<NimUIPane*> followSource = {mSourceOverride, mOtherTarget, mSourceLabel, mTargetLabel,
                                                mEngineLabel,    mEnginePopup, mIntentLabel, mIntentPopup};
  for (NimUIPane* pane : followSource)
    if (pane != nullptr) pane->SetEnabled(source);
  for (int row = 0; row < 4; ++row) {
    mRowLabels[0][row]->SetEnabled(source);
    mProfilePopups[row * 2]->SetEnabled(source);
    mRowLabels[1][row]->SetEnabled(target);
    mProfilePopups[row * 2 + 1]->SetEnabled(target);
  }
  mTargetOverride->SetEnabled(target);
}

// Used both to register and to withdraw help, so both passes cover the same panes.
std::vector<NimUIPane*> GovColorManagementCategoryPane::HelpPanes() const {
  std::vector<NimUIPane*> panes = {mEnable,      mSourceOverride, mTargetOverride, mOtherTarget,
                                   mSourceLabel, mTargetLabel,    mIntentLabel,    mIntentPopup};
  for (int row = 0; row < 4; ++row) {
    panes.push_back(mRowLabels[0][row]);
    panes.push_back(mRowLabels[1][row]);
  }
  for (NimUIPanePopup* popup : mProfilePopups) panes.push_back(popup);
  return panes;
}

// Earlier registrations are removed before new ones are made, so a second call replaces the text.
// mHasHelp records whether there are any, and an empty text only clears them.
void GovColorManagementCategoryPane::SetHelpText(const std::u16string& text) {
  if (mHasHelp) {
    for (NimUIPane* pane : HelpPanes()) GauRemoveHelpPane(pane);
    mHasHelp = false;
  }
  if (text.empty()) return;
  for (NimUIPane* pane : HelpPanes()) GauSetHelpString(pane, text);
  mHasHelp = true;
}

// Check boxes report "phit", popups and profile wrappers "pvlu". A message handled here returns
// true; the rest goes to the base class.
bool GovColorManagementCategoryPane::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                                     NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (message == FourCharCode("phit") && pane != nullptr) {
    if (pane == mEnable) {
      // A click stores 1 or 2, so the default state 0 is not reached again through this box.
      mModel->SetEnabledState(mEnable->IsChecked() ? 1 : 2);
    } else if (pane == mOtherTarget) {
      mModel->SetSameAsSource(!mOtherTarget->IsChecked());
    } else if (pane == mSourceOverride) {
      mModel->SetOverrideSource(mSourceOverride->IsChecked() ? 1 : 2);
    } else if (pane == mTargetOverride) {
      mModel->SetOverrideTarget(mTargetOverride->IsChecked() ? 1 : 2);
    } else {
      return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
    }
    // A check box decides which other controls are usable, so the whole pane is refreshed before
    // listeners hear of the change.
    Refresh();
    BroadcastMessage(FourCharCode("pvlu"), nullptr);
    return true;
  }
  if (message == FourCharCode("pvlu")) {
    for (int k = 0; k < kProfileCount; ++k) {
      // Compared with the sender itself, not with the pane derived from it, because the listener
      // was added to the wrapper.
      if (sender != mProfiles[k].get()) continue;
      // Re-choosing the profile that is not in the list keeps it: the model is told only of a
      // profile that the list offers.
      const int32_t value = mProfiles[k]->GetSelectedValue();
      if (value >= 0) mModel->SetProfileSelection(value, k);
      // Runs even if the model was not told anything, so the popup shows the model's profile
      // again.
      Refresh();
      BroadcastMessage(FourCharCode("pvlu"), nullptr);
      return true;
    }
    if (pane != nullptr && pane == mIntentPopup) {
      const int32_t index = mIntentPopup->GetSelectedIndex();
      // Stands for the default and remains if one of the two leading entries is chosen. Otherwise
      // the position is counted from the first real entry: index 4 with default entries is entry
      // 2, which gives intent 4. A position outside the five entries becomes 0.
      int intent = -2;
      if (!mHasDefaultEntries || index >= 2) {
        const int32_t entry = index - Base();
        intent = entry >= 0 && entry < 5 ? kIntentOfEntry[entry] : 0;
      }
      mModel->SetRenderingIntent(intent);
      BroadcastMessage(FourCharCode("pvlu"), nullptr);
      return true;
    }
    if (pane != nullptr && pane == mEnginePopup) {
      // No Refresh follows, as neither engine nor intent affects which controls are enabled.
      mModel->SetEngine(mEnginePopup->GetItemValue(mEnginePopup->GetSelectedIndex()));
      BroadcastMessage(FourCharCode("pvlu"), nullptr);
      return true;
    }
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
