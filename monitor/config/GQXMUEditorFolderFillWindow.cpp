/*
 * Lets the user pick a base folder and one of two setups, and reports the choice; creating the
 * folders is left to the caller. RunBasicSetup reads the choice remembered for the calling mode,
 * runs the window modally and stores the new choice unless it was cancelled. Inside the window
 * ListenToMessage keeps mBaseFolder and the disabled field in step and settles mResult before
 * closing.
 */
#include "monitor/config/GQXMUEditorFolderFillWindow.h"

#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/config/GQXMUDialogFrame.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/config/GauLimiterLayout.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauWidgetHelpers.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kTitle = 41001837;
const char* const kKeyIfMore = "GQXMUEditorFolderFillWindow default value if more";
const char* const kKeyIfLess = "GQXMUEditorFolderFillWindow default value if less";

// Each mode remembers its choice under its own key; every type other than 1 shares the second key.
const char* KeyFor(int32_t type) { return type == 1 ? kKeyIfMore : kKeyIfLess; }

// A stretching empty area for the rows of the dialog.
NimUILayout* Stretch() { return new NimUIAreaLayout(0, 0); }
}  // namespace

GQXMUEditorFolderFillWindow::GQXMUEditorFolderFillWindow(const NimUIWindow* parent, const GPathName& baseFolder,
                                                         int32_t initialChoice)
    : GauWindow(kAttributes, kWindowID), mResult(eCancelled), mBaseFolder(baseFolder) {
  GQXMUEditorStringsInit();
  SetTitle(GQXMUEditorText(kTitle));
  NimUIPane* root = GetRootPane();
  mAll = new NimUIPaneRadioButton(root, 0, GQXMUEditorText(41001839));
  mMinimal = new NimUIPaneRadioButton(root, 0, GQXMUEditorText(41001838));
  // A remembered value other than 1 or 2 selects neither button here.
  if (initialChoice == eCreateAll) mAll->Select();
  if (initialChoice == eCreateMinimal) mMinimal->Select();
  mBaseField = new NimUIPaneDataEntry(root, 0);
  mBaseField->SetText(GStringToWString(mBaseFolder.GetNativePath()));
  // The path is for display; a new folder comes through the browse button alone.
  mBaseField->Disable();
  mBrowse = new NimUIPaneImagePushButton(root, 0, "Browse", "QXME");
  mButtons = new NimUIPaneYesNo(root, 0);
  mButtons->SetYesText(GQXMUEditorText(11));
  mButtons->SetNoText(GQXMUEditorText(12));
  SetDefaultButton(mButtons->GetYesButton()->GetPaneID());
  SetCancelButton(mButtons->GetNoButton()->GetPaneID());
  mBrowse->AddListener(this);
  mButtons->GetYesButton()->AddListener(this);
  mButtons->GetNoButton()->AddListener(this);

  auto* fieldRow = new NimUIBoxLayout(0, 0, 5);
  fieldRow->AddLayout(new GauLimiterLayout(mBaseField, 0, 1), 1);
  fieldRow->AddPane(mBrowse, 0, 1, 1);
  auto* buttonRow = new NimUIBoxLayout(0, 0, 5);
  buttonRow->AddLayout(Stretch(), 1);
  buttonRow->AddPane(mButtons, 0, 1, 1);
  buttonRow->AddLayout(Stretch(), 1);
  auto* column = new NimUIBoxLayout(1, 5, 5);
  column->AddPane(new NimUIPaneStaticText(root, 0, GQXMUEditorText(41001826), 0), 0, 0, 0);
  column->AddLayout(fieldRow, 0);
  column->AddPane(mMinimal, 0, 0, 0);
  column->AddPane(mAll, 0, 0, 0);
  column->AddLayout(Stretch(), 1);
  column->AddLayout(buttonRow, 0);
  root->SetLayout(column);
  GQXMUFitAndCenterDialog(this, parent);
}

bool GQXMUEditorFolderFillWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                                  NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (message == FourCharCode("phit") && pane != nullptr) {
    if (pane == mButtons->GetYesButton()) {
      // With neither button selected mResult keeps its initial eCancelled, so confirming then
      // counts as a cancellation.
      if (mAll->IsSelected()) {
        mResult = eCreateAll;
      } else if (mMinimal->IsSelected()) {
        mResult = eCreateMinimal;
      }
      AttemptClose();
      return true;
    }
    if (pane == mButtons->GetNoButton()) {
      mResult = eCancelled;
      AttemptClose();
      return true;
    }
    if (pane == mBrowse) {
      GPathName chosen;
      // The folder and the field change when the panel reports a choice; otherwise both stay as
      // they were.
      if (GauChooseFolder(chosen, GQXMUEditorFormat(41001884, GQXMUEditorText(41001883)))) {
        mBaseFolder = chosen;
        mBaseField->SetText(GStringToWString(mBaseFolder.GetNativePath()));
      }
      return true;
    }
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

int32_t RunBasicSetup(const NimUIWindow* parent, GPathName& baseFolder, int32_t type) {
  const GBuffer group(kMonitorLocalPrefsGroup);
  const GBuffer key(KeyFor(type));
  const GString remembered = GPrefs::GetString(group, key);
  // The type doubles as the default choice because its numbers match Result: with nothing stored,
  // type 1 preselects eCreateAll and type 2 eCreateMinimal. A stored "2" under type 1 preselects
  // eCreateMinimal instead.
  const int32_t initial = remembered.IsEmpty() ? type : remembered.ToInt();
  GQXMUEditorFolderFillWindow dialog(parent, baseFolder, initial);
  // The dialog is queried after it has closed, so closing must hide it instead of destroying it.
  dialog.SetHideOnClose(true);
  NimUIApplicationModalLoop::RunModal(&dialog);
  baseFolder = dialog.GetBaseFolder();
  const int32_t result = dialog.GetResult();
  // Returning here keeps a cancelled run from overwriting the remembered choice with 0, which
  // would preselect nothing next time.
  if (result == GQXMUEditorFolderFillWindow::eCancelled) return result;
  GPrefs::SetString(GPrefs::kUserLevel, group, key, GString(result));
  return result;
}
