/*
 * Checks a dialog that lists variable names and puts the chosen one into a text pane. A fake tool
 * supplies the names and their values, and the fixture scripts the user's answers before a picker
 * is run. The first test builds the window directly and looks at its parts; the others go through
 * the run functions and compare the target's text and the returned flag. Answers are used up in
 * the order in which they were queued, so a selection has to be scripted ahead of the button that
 * confirms it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneDataEntryImp.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneEditTextImp.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauStartup.h"
#include "monitor/widgets/GauVariablePicker.h"
#include "monitor/widgets/GauVariablePickerTool.h"
#include "monitor/widgets/tests/WidgetTestSupport.h"

using NimSys::FourCharCode;

namespace {
class FakeTool : public GauVariablePickerTool {
 public:
  // The order fixes the row numbers used by the tests: row 0 is %Name%, row 1 is V and row 2 is
  // %Date%.
  void GetVariableNames(std::vector<std::u16string>* names) override { *names = {u"%Name%", u"V", u"%Date%"}; }
  // The string carries the variable's name in and its value out, so the old content has to be read
  // before it is replaced.
  void GetPresentValue(std::u16string* value) override { *value = u"value of " + *value; }
};

class VariablePickerTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    GauStartup();
    NimUITestAnswerer::Clear();
  }
  void TearDown() override {
    // Takes things down in the reverse order of SetUp. Answers left over from a failed test are
    // dropped first, so that they cannot answer a window of the next one.
    NimUITestAnswerer::Clear();
    GauShutdown();
    WidgetTest::TearDown();
  }
  // The user selects the row, then presses the button.
  static void ScriptChoice(int32_t row, uint32_t button) {
    NimUITestAnswerer::AnswerWith([row](NimUIWindow* window) {
      dynamic_cast<GauVariablePicker*>(window)->GetListBox()->SelectIndex(row);
    });
    NimUITestAnswerer::AnswerWithButton(button);
  }
  FakeTool mTool;
};

TEST_F(VariablePickerTest, ThePickerListsTheVariablesInAModalResizableWindow) {
  auto* picker = new GauVariablePicker(&mTool, nullptr, nullptr);
  EXPECT_EQ(u"Select Variable", picker->GetTitle());
  EXPECT_EQ(0x1308u, picker->GetAttributes());
  EXPECT_EQ(FourCharCode("FPWD"), picker->GetWindowID());
  EXPECT_TRUE(picker->IsModal());
  EXPECT_EQ(3, picker->GetListBox()->GetModel()->GetSize());
  EXPECT_FALSE(picker->GetValueField()->GetEnabledFlag());
  EXPECT_EQ(picker->GetAnswers()->GetYesButton()->GetPaneID(), picker->GetDefaultButtonID());
  EXPECT_EQ(picker->GetAnswers()->GetNoButton()->GetPaneID(), picker->GetCancelButtonID());
  EXPECT_EQ(u"OK", picker->GetAnswers()->GetYesButton()->GetText());
  int32_t minWidth = 0;
  int32_t minHeight = 0;
  int32_t maxWidth = 0;
  int32_t maxHeight = 0;
  picker->GetSizeLimits(&minWidth, &minHeight, &maxWidth, &maxHeight);
  EXPECT_GE(minWidth, 200);
  EXPECT_GE(minHeight, 250);

  // The value field follows the selection.
  picker->GetListBox()->SelectIndex(2);
  EXPECT_EQ(u"value of %Date%", picker->GetValueField()->GetText());
  // An index of -1 clears the selection, and the value field has to become empty rather than keep
  // the last value.
  picker->GetListBox()->SelectIndex(-1);
  EXPECT_EQ(u"", picker->GetValueField()->GetText());
}

TEST_F(VariablePickerTest, OKInsertsTheVariableAtTheCaretOfAnEditText) {
  auto* text = new NimUIPaneEditText(mRoot, 0, false);
  text->SetText(u"Dear reader");
  // The caret stands behind the four letters of "Dear", so the name lands before the space.
  text->SetCaret(4);
  ScriptChoice(0, FourCharCode("yes "));
  EXPECT_TRUE(GauRunVariablePicker(&mTool, text));
  EXPECT_EQ(u"Dear%Name% reader", text->GetText());

  // A selection is replaced.
  text->GetEditTextImp()->SetSelection(4, 10);
  ScriptChoice(2, FourCharCode("yes "));
  EXPECT_TRUE(GauRunVariablePicker(&mTool, text));
  EXPECT_EQ(u"Dear%Date% reader", text->GetText());
}

TEST_F(VariablePickerTest, OKReplacesTheSelectionOfAField) {
  auto* field = new NimUIPaneDataEntry(mRoot, 0);
  field->SetText(u"abcdef");
  // From 2 up to but not including 4 is "cd", which row 1 turns into "V": "abcdef" becomes
  // "abVef".
  field->SelectText(2, 4);
  ScriptChoice(1, FourCharCode("yes "));
  EXPECT_TRUE(GauRunVariablePickerForField(&mTool, field));
  EXPECT_EQ(u"abVef", field->GetText());
}

TEST_F(VariablePickerTest, CancelOrOKWithoutASelectionLeavesTheTargetAlone) {
  auto* field = new NimUIPaneDataEntry(mRoot, 0);
  field->SetText(u"abcdef");
  ScriptChoice(1, FourCharCode("no  "));
  EXPECT_FALSE(GauRunVariablePickerForField(&mTool, field));
  EXPECT_EQ(u"abcdef", field->GetText());
  // Only the button is scripted, so no row is selected when OK is pressed, and the result is the
  // same as for Cancel.
  NimUITestAnswerer::AnswerWithButton(FourCharCode("yes "));
  EXPECT_FALSE(GauRunVariablePickerForField(&mTool, field));
  EXPECT_EQ(u"abcdef", field->GetText());
  // An empty script proves that the second call really opened a window and used up the OK.
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
}

TEST_F(VariablePickerTest, ADoubleClickOnAVariableInsertsItAndCloses) {
  auto* text = new NimUIPaneEditText(mRoot, 0, false);
  NimUITestAnswerer::AnswerWith([](NimUIWindow* window) {
    auto* picker = dynamic_cast<GauVariablePicker*>(window);
    NimUIPaneListViewFrame* frame = picker->GetListBox()->GetListView()->GetListFrame();
    int32_t v = 0;
    int32_t h = 0;
    // One row height plus 5 lies inside the second row, which is row 1 and holds "V". The vertical
    // coordinate comes first.
    NimUIClickDriver::LocalToScreen(frame, frame->GetRowHeight() + 5, 10, &v, &h);
    NimUIClickDriver::Click(window, v, h);
    NimUIClickDriver::Click(window, v, h, 0, 2);
  });
  // No button is scripted, so the double click itself has to end the dialog with a positive
  // result.
  EXPECT_TRUE(GauRunVariablePicker(&mTool, text));
  EXPECT_EQ(u"V", text->GetText());
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
}
}  // namespace
