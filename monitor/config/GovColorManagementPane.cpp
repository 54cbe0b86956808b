/*
 * Builds two groups of colour controls and keeps them in step with the settings owner, which holds
 * the only lasting copy of the values. A user's change travels from the control through
 * ListenToMessage to the owner, then Refresh reads everything back into the controls, and only
 * then is the change broadcast. The mRefreshing flag separates the two directions, so that values
 * set by Refresh are not taken for user input.
 */
#include "monitor/config/GovColorManagementPane.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/tools/ColorSettingsOwner.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// The rendering intents in the order of the owner's intent index.
const int32_t kIntents[] = {11010092, 11010096, 11010095, 11010093, 11010094};
// The order fixes the profile kinds: the space at index s owns kinds 2s and 2s + 1, so reordering
// this list would put labels beside the wrong profiles.
const int32_t kSpaces[] = {11010066, 11010067, 11010068, 11010069};
}  // namespace

GovColorManagementPane::GovColorManagementPane(NimUIPane* parent, uint32_t id, ColorSettingsOwner* settings)
    : NimUIPaneContaining(parent, id, nullptr), mSettings(settings) {
  GQXMUEditorStringsInit();
  mSame = new NimUIPaneRadioButton(this, 0, GQXMUEditorText(11010076));
  mSeparate = new NimUIPaneRadioButton(this, 0, GQXMUEditorText(11010077));
  BuildCategory(mCategories[0], kImageData);
  BuildCategory(mCategories[1], kOtherData);
  auto* categories = new NimUIBoxLayout(0, 0, 5);
  categories->AddPane(mCategories[0].group, 1, 0, 0);
  categories->AddPane(mCategories[1].group, 1, 0, 0);
  auto* column = new NimUIBoxLayout(1, 0, 5);
  column->AddPane(mSame, 0, 0, 0);
  column->AddPane(mSeparate, 0, 0, 0);
  column->AddLayout(categories, 1);
  SetLayout(column);
  mSame->AddListener(this);
  mSeparate->AddListener(this);
  // Runs last because it touches the controls of both categories and lays out the pane, so they
  // and the layout must exist by now.
  Refresh();
}

// The empty text takes the controls out of the help area while this pane is still whole, ahead of
// the base class destructor.
GovColorManagementPane::~GovColorManagementPane() { SetHelpText(std::u16string()); }

void GovColorManagementPane::BuildCategory(Category& category, int dataType) {
  category.dataType = dataType;
  category.group = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(dataType == kImageData ? 11010081 : 11010082));
  NimUIPane* group = category.group;
  category.enable = new NimUIPaneCheckBox(group, 0, GQXMUEditorText(11010060));
  // Three columns by six rows: row 0 holds the two headings, rows 1 to 4 the colour spaces, and
  // row 5 the rendering intent. Column 0 carries the row labels.
  auto* grid = new NimUIGridLayout(3, 6, 0, 5);
  grid->SetColumnWeight(0, 0);
  grid->AddPane(1, 0, new NimUIPaneStaticText(group, 0, GQXMUEditorText(11010064), 0), 0, 1);
  grid->AddPane(2, 0, new NimUIPaneStaticText(group, 0, GQXMUEditorText(11010065), 0), 0, 1);
  for (int space = 0; space < 4; ++space) {
    grid->AddPane(0, space + 1, new NimUIPaneStaticText(group, 0, GQXMUEditorText(kSpaces[space]), 0), 0, 1);
    for (int side = 0; side < 2; ++side) {
      // A reference to the array slot, so the new popup is stored as it is made. Space 2 with side
      // 1 fills profiles[5] and lands in column 2, row 3.
      NimUIPanePopup*& popup = category.profiles[space * 2 + side];
      popup = new NimUIPanePopup(group, 0);
      popup->AddListener(this);
      grid->AddPane(1 + side, space + 1, popup, 0, 1);
    }
  }
  grid->AddPane(0, 5, new NimUIPaneStaticText(group, 0, GQXMUEditorText(11010090), 0), 0, 1);
  category.intent = new NimUIPanePopup(group, 0);
  for (int32_t text : kIntents) category.intent->AppendItem(GQXMUEditorText(text), 0);
  grid->AddPane(1, 5, category.intent, 0, 1);
  auto* box = new NimUIBoxLayout(1, 5, 5);
  box->AddPane(category.enable, 0, 0, 0);
  box->AddLayout(grid, 0);
  group->SetLayout(box);
  category.enable->AddListener(this);
  category.intent->AddListener(this);
}

void GovColorManagementPane::RefreshCategory(Category& category) {
  // Only the value 1 counts as on; anything else the owner returns shows as unchecked.
  category.enable->SetChecked(mSettings->GetColorManagementEnabled(category.dataType) == 1 ? 1 : 0);
  for (int kind = 0; kind < 8; ++kind) {
    NimUIPanePopup* popup = category.profiles[kind];
    GTable<GString> names;
    mSettings->GetProfileNames(kind, names);
    // The list is emptied and filled anew before the selection is set, since the owner's index
    // refers to the names just read.
    popup->RemoveAllItems();
    for (const GString& name : names) popup->AppendItem(GStringToWString(name), 0);
    popup->SetSelectedIndex(mSettings->GetProfileIndex(category.dataType, kind));
  }
  category.intent->SetSelectedIndex(mSettings->GetRenderingIntent(category.dataType));
}

void GovColorManagementPane::Refresh() {
  // Setting the controls below may send the same messages as a user's action. While the flag is up
  // ListenToMessage ignores them; otherwise they would be written back to the owner and start
  // another refresh.
  mRefreshing = true;
  const bool same = mSettings->IsAllObjectsSame();
  (same ? mSame : mSeparate)->Select();
  // With one set for all objects only group 1 stays visible, under a different title; the hidden
  // image group is still refreshed, so its values are current when it returns.
  mCategories[0].group->SetVisible(!same);
  mCategories[1].group->SetText(GQXMUEditorText(same ? 11010080 : 11010082));
  for (Category& category : mCategories) RefreshCategory(category);
  mRefreshing = false;
  Layout();
}

void GovColorManagementPane::SetHelpText(const std::u16string& text) {
  std::vector<NimUIPane*> controls;
  CollectSubPanes(controls);
  // An earlier help text is removed from the controls before a new one is set, so a second call
  // replaces the first. The flag keeps the removal from running when no text was set.
  if (mHasHelp) {
    for (NimUIPane* control : controls) GauRemoveHelpPane(control);
    mHasHelp = false;
  }
  if (text.empty()) return;
  for (NimUIPane* control : controls) GauSetHelpString(control, text);
  mHasHelp = true;
}

bool GovColorManagementPane::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  // During a refresh the pane counts as null, so no setting is written and the message just goes
  // on to the base class.
  NimUIPane* pane = mRefreshing ? nullptr : NimUIPane::AsPane(sender);
  bool changed = false;
  if (pane == nullptr) {
    // The pane's own refresh.
  } else if ((pane == mSame || pane == mSeparate) && message == FourCharCode("phit")) {
    // Either radio button leads here; the state of mSame alone decides, so pressing mSeparate
    // stores false.
    mSettings->SetAllObjectsSame(mSame->IsSelected());
    changed = true;
  } else {
    for (Category& category : mCategories) {
      if (pane == category.enable && message == FourCharCode("phit")) {
        mSettings->SetColorManagementEnabled(category.dataType, category.enable->IsChecked() ? 1 : 0);
        changed = true;
      } else if (pane == category.intent && message == FourCharCode("pvlu")) {
        mSettings->SetRenderingIntent(category.dataType, category.intent->GetSelectedIndex());
        changed = true;
      }
      for (int kind = 0; kind < 8; ++kind) {
        if (pane == category.profiles[kind] && message == FourCharCode("pvlu")) {
          mSettings->SetProfileIndex(category.dataType, kind, category.profiles[kind]->GetSelectedIndex());
          changed = true;
        }
      }
    }
  }
  if (changed) {
    // One change can affect other controls, as the radio buttons do with the image group, so all
    // are read again. This comes before the broadcast, so that listeners find the pane already up
    // to date.
    Refresh();
    BroadcastMessage(FourCharCode("pvlu"), nullptr);
    return true;
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
