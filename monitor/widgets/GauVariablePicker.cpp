/*
 * A modal dialog in which a variable is picked from a list and written into the target. The names
 * are fetched from the tool once, in the constructor, and the list's row numbers serve as indices
 * into them from then on. OK and a double click both go through InsertVariable and then close the
 * window; other list messages refresh the value field. The chosen name stays in the picker after
 * closing, and the run functions read their answer from it.
 */
#include "monitor/widgets/GauVariablePicker.h"

#include <algorithm>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneDataEntryImp.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "monitor/widgets/GauVariablePickerTool.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kTitleText = 11010100;
constexpr int32_t kInsertVariableText = 11010101;
constexpr int32_t kPresentValueText = 11010102;
constexpr int32_t kOKText = 11;
constexpr int32_t kCancelText = 12;
constexpr int32_t kSpacing = 5;
}  // namespace

GauVariablePicker::GauVariablePicker(GauVariablePickerTool* tool, NimUIPaneEditText* targetText,
                                     NimUIPaneDataEntry* targetField)
    : GauWindow(kAttributes, kWindowID),
      mTargetText(targetText),
      mTargetField(targetField),
      mAnswers(nullptr),
      mList(nullptr),
      mValueField(nullptr),
      mTool(tool) {
  SetTitle(GauLocalizedString(kTitleText));
  NimUIPane* root = GetRootPane();

  mAnswers = new NimUIPaneYesNo(root, 0);
  mAnswers->SetYesText(GauLocalizedString(kOKText));
  mAnswers->SetNoText(GauLocalizedString(kCancelText));
  NimUIPaneButton* ok = mAnswers->GetYesButton();
  NimUIPaneButton* cancel = mAnswers->GetNoButton();
  ok->SetDefault(true);
  cancel->SetCancel(true);
  SetDefaultButton(ok->GetPaneID());
  SetCancelButton(cancel->GetPaneID());
  auto* answerRow = new NimUIBorderLayout(0, kSpacing);
  answerRow->SetRightPane(mAnswers, 0, 1);

  mList = new GauListBox(root, 0, 1);
  mValueField = new NimUIPaneDataEntry(root, 0, false);
  mValueField->Disable();

  // Without a tool the list stays empty, and OK then only closes the window.
  if (mTool != nullptr) mTool->GetVariableNames(&mNames);
  mList->SetItems(mNames);

  auto* column = new NimUIBoxLayout(1, 0, kSpacing);
  column->AddPane(new NimUIPaneStaticText(root, 0, GauLocalizedString(kInsertVariableText), 0), 0, 0, 0);
  column->AddPane(mList, 1, 0, 0);
  column->AddPane(new NimUIPaneStaticText(root, 0, GauLocalizedString(kPresentValueText), 0), 0, 0, 0);
  column->AddPane(mValueField, 0, 0, 0);
  auto* outer = new NimUIBoxLayout(1, kSpacing, kSpacing);
  outer->AddLayout(column, 1);
  outer->AddLayout(answerRow, 0);
  root->SetLayout(outer);

  int32_t width = 0;
  int32_t height = 0;
  // Measured only after the layout is set, since the panes decide the size. Each side is raised to
  // its minimum separately: a layout that needs 180 by 300 gives 200 by 300.
  root->GetMinimumSize(&width, &height);
  width = std::max(width, kMinimumWidth);
  height = std::max(height, kMinimumHeight);
  SetSizeLimits(width, height, 0, 0);
  SetContentSize(width, height);

  ok->AddListener(this);
  cancel->AddListener(this);
  mList->AddListener(this);
  CenterOn(nullptr);
}

// An index out of range changes neither the target nor the chosen name. With a valid one the name
// is recorded even when there is no target; the edit text goes first if both targets are set.
void GauVariablePicker::InsertVariable(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(mNames.size())) return;
  mChosen = mNames[static_cast<size_t>(index)];
  if (mTargetText != nullptr) {
    mTargetText->InsertText(mChosen);
  } else if (mTargetField != nullptr) {
    const std::u16string text = mTargetField->GetText();
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    int32_t end = 0;
    mTargetField->GetDataEntryImp()->GetSelection(&start, &end);
    // A selection the control reports backwards or beyond the text is held to the text.
    if (end < 0) end = length;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start > end) std::swap(start, end);
    // In "Size 10" (length 7) a selection from 5 to -1 ends at 7, so the name replaces "10"; one
    // reported as 7 to 5 is swapped and gives the same result. With start equal to end nothing is
    // removed and the name goes in at the caret.
    mTargetField->SetText(text.substr(0, static_cast<size_t>(start)) + mChosen + text.substr(static_cast<size_t>(end)));
  }
}

void GauVariablePicker::ShowPresentValue() {
  const int32_t row = mList->GetSelectedIndex();
  if (row < 0 || row >= static_cast<int32_t>(mNames.size())) {
    mValueField->SetText(std::u16string());
    return;
  }
  // The same string carries the name in and the value out, so without a tool the field shows the
  // name itself.
  std::u16string value = mNames[static_cast<size_t>(row)];
  if (mTool != nullptr) mTool->GetPresentValue(&value);
  mValueField->SetText(value);
}

bool GauVariablePicker::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                        NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (pane != nullptr && pane == mAnswers->GetYesButton() && message == FourCharCode("phit")) {
    const int32_t row = mList->GetSelectedIndex();
    // With no row selected the window still closes, but the chosen name stays empty and the run
    // function answers false.
    if (row >= 0) InsertVariable(row);
    AttemptClose();
    return true;
  }
  if (pane != nullptr && pane == mAnswers->GetNoButton() && message == FourCharCode("phit")) {
    AttemptClose();
    return true;
  }
  if (pane != nullptr && pane == mList) {
    auto* click = dynamic_cast<NimUIPane::BroadcastClickActionParameters*>(parameter);
    // A double click with no row selected is consumed without closing the window.
    if (message == FourCharCode("pclc") && click != nullptr && click->clickCount == 2) {
      const int32_t row = mList->GetSelectedIndex();
      if (row >= 0) {
        InsertVariable(row);
        AttemptClose();
      }
    } else {
      ShowPresentValue();
    }
    return true;
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

namespace {
bool RunPicker(GauVariablePicker& picker) {
  // The picker is a local object of the run function and its chosen name is read after the modal
  // loop, so closing must only hide the window.
  picker.SetHideOnClose(true);
  NimUIApplicationModalLoop::RunModal(&picker);
  return !picker.GetChosen().empty();
}
}  // namespace

bool GauRunVariablePicker(GauVariablePickerTool* tool, NimUIPaneEditText* targetText) {
  GauVariablePicker picker(tool, targetText, nullptr);
  return RunPicker(picker);
}

bool GauRunVariablePickerForField(GauVariablePickerTool* tool, NimUIPaneDataEntry* targetField) {
  GauVariablePicker picker(tool, nullptr, targetField);
  return RunPicker(picker);
}
