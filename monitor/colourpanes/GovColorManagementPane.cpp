/*
 * Lets the user choose between one colour category for all objects and separate ones for images
 * and other objects, and keeps the tabs in step with that choice. The model holds the state: a
 * radio button writes to it, and Refresh then compares the number of tabs with the model's answer
 * and rebuilds them only when they differ. Help text is kept here because rebuilt tabs need it
 * again. Changes reported from outside go through the updater, which leads to the same Refresh on
 * a repeater tick.
 */
#include "monitor/colourpanes/GovColorManagementPane.h"

#include "base/signal/GLibrarySignals.h"
#include "monitor/tools/GovColorManagementSettingsModel.h"
#include "monitor/colourpanes/GovColorManagementCategoryPane.h"
#include "monitor/colourpanes/GovColorPanesStrings.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneTabs.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

// The subscription is made once and kept after the tick, so later calls find it among the numbers
// and only set the flag. Two calls before a tick therefore still lead to one Refresh.
void GovColorManagementPane::UIDelayedUpdater::Schedule() {
  bool subscribed = false;
  for (int number : GetNumbers()) subscribed = subscribed || number == kRepeaterSignal;
  if (!subscribed) Subscribe(kRepeaterSignal);
  mPending = 1;
}

void GovColorManagementPane::UIDelayedUpdater::Receive(int, GEmptyMessage&) {
  if (mPending == 0) return;
  mPane->Refresh();
  // Cleared after the rebuild: what the rebuild itself writes back to the model asks for nothing.
  mPending = 0;
}

GovColorManagementPane::GovColorManagementPane(NimUIPane* parent, uint32_t id, GovColorManagementSettingsModel* model,
                                               bool showEngine)
    : NimUIPaneContaining(parent, id, nullptr), mModel(model), mShowEngine(showEngine), mUpdater(this) {
  GovColorPanesStringsInit();
  mSame = new NimUIPaneRadioButton(this, 0, GovColorPanesText(11010076));
  mSeparate = new NimUIPaneRadioButton(this, 0, GovColorPanesText(11010077));
  mTabs = new NimUIPaneTabs(this, 0);
  auto* column = new NimUIBoxLayout(1, 0, 5);
  column->AddPane(mSame, 0, 0, 0);
  column->AddPane(mSeparate, 0, 0, 0);
  column->AddPane(mTabs, 1, 0, 0);
  auto* indent = new NimUIPaneContaining(this, 0, nullptr);
  indent->SetMinimumSizeFloor(15, 0);
  auto* row = new NimUIBoxLayout(0, 0, 0);
  row->AddPane(indent, 0, 0, 0);
  row->AddLayout(column, 1);
  SetLayout(row);
  // The tabs are built before this pane listens to the radio buttons, so the initial Select does
  // not come back through ListenToMessage as a user's choice.
  BuildTabs(mModel->IsSameForAllObjects());
  mSame->AddListener(this);
  mSeparate->AddListener(this);
  Refresh();
}

// The help entries are taken out here, while the pane and its controls can still be named to the
// help handler.
GovColorManagementPane::~GovColorManagementPane() { RegisterHelp(false); }

GovColorManagementCategoryPane* GovColorManagementPane::AddCategoryTab(int32_t titleID, bool images) {
  NimUIPaneContaining* page = mTabs->AddTab(GovColorPanesText(titleID));
  if (page == nullptr) return nullptr;
  auto* pane = new GovColorManagementCategoryPane(
      page, images ? mModel->GetImagesCategory() : mModel->GetOtherObjectsCategory(), mShowEngine);
  auto* fill = new NimUIBoxLayout(1, 5, 0);
  fill->AddPane(pane, 1, 0, 0);
  page->SetLayout(fill);
  // A tab built after SetHelpText was called gets the stored text here.
  if (!mHelpText.empty()) pane->SetHelpText(mHelpText);
  pane->AddListener(this);
  return pane;
}

void GovColorManagementPane::BuildTabs(bool sameForAll) {
  if (sameForAll) {
    mFirst = AddCategoryTab(11010080, false);
    mSame->Select();
  } else {
    mFirst = AddCategoryTab(11010081, true);
    mOther = AddCategoryTab(11010082, false);
    mSeparate->Select();
  }
  Layout();
}

void GovColorManagementPane::RemoveTabs() {
  // The panes take their help out before their tabs are deleted, while the pointers are still
  // good.
  for (GovColorManagementCategoryPane* pane : {mFirst, mOther})
    if (pane != nullptr) pane->SetHelpText(std::u16string());
  while (mTabs->GetTabCount() > 0) mTabs->DeleteTab(mTabs->GetTabCount() - 1);
  // Both are cleared because BuildTabs sets only mFirst for a single tab; mOther would otherwise
  // keep pointing into a deleted tab.
  mFirst = nullptr;
  mOther = nullptr;
}

void GovColorManagementPane::Refresh() {
  const bool same = mModel->IsSameForAllObjects();
  const int32_t shown = mTabs->GetTabCount();
  if ((same && shown != 1) || (!same && shown != 2)) {
    RemoveTabs();
    BuildTabs(same);
  }
  for (GovColorManagementCategoryPane* pane : {mFirst, mOther})
    if (pane != nullptr) pane->Refresh();
}

void GovColorManagementPane::RegisterHelp(bool on) {
  // Old entries go first, so a call with an empty text ends with none registered, and the flag
  // keeps a second removal from happening.
  if (mHasHelp) {
    for (NimUIPane* pane :
         {static_cast<NimUIPane*>(mTabs), static_cast<NimUIPane*>(mSame), static_cast<NimUIPane*>(mSeparate)})
      GauRemoveHelpPane(pane);
    mHasHelp = false;
  }
  if (!on || mHelpText.empty()) return;
  for (NimUIPane* pane :
       {static_cast<NimUIPane*>(mTabs), static_cast<NimUIPane*>(mSame), static_cast<NimUIPane*>(mSeparate)})
    GauSetHelpString(pane, mHelpText);
  mHasHelp = true;
}

void GovColorManagementPane::SetHelpText(const std::u16string& text) {
  // Stored before RegisterHelp runs, which reads the member and not the parameter.
  mHelpText = text;
  for (GovColorManagementCategoryPane* pane : {mFirst, mOther})
    if (pane != nullptr) pane->SetHelpText(text);
  RegisterHelp(true);
}

bool GovColorManagementPane::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  if (message != FourCharCode("pvlu")) return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (pane != nullptr && (pane == mSame || pane == mSeparate)) {
    const bool same = pane == mSame;
    // The model must know the choice, and have handled it, before Refresh reads it to decide
    // between one tab and two. The radio buttons lie outside the tabs, so the rebuild does not
    // delete the sender.
    mModel->SetSameForAllObjects(same);
    if (same) {
      mModel->OnSameSettingsChosen();
    } else {
      mModel->OnSeparateSettingsChosen();
    }
    Refresh();
    BroadcastMessage(FourCharCode("pvlu"), nullptr);
    return true;
  }
  if (pane != nullptr && (pane == mFirst || pane == mOther)) {
    // The category pane has already written its change to the model, so the message is only passed
    // on, without a Refresh.
    BroadcastMessage(FourCharCode("pvlu"), nullptr);
    return true;
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
