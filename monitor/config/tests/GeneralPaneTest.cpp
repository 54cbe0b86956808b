// The editor pane base, the status line and the General page.
#include <gtest/gtest.h>

#include "EditorUiTestSupport.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUICardLayout.h"
#include "monitor/config/GQXMUEditorPane.h"
#include "monitor/config/GQXMUEditorPaneGeneral.h"
#include "monitor/config/GQXMUEditorSingleErrorPane.h"
#include "monitor/config/GauLimiterLayout.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauRadioButtonGroup.h"

namespace {

using Editor = GQXMTHotFolderEditor;

// The fixture opens the General page over an editor, while the tests for the pane base, the
// limiter and the status line build their own objects on the same window root. Most checks go both
// ways between control and editor. What differs from control to control is when a value is handed
// over: the name at each key, the description when the focus leaves.
class GeneralPaneTest : public EditorUiTest {
 protected:
  GQXMUEditorPaneGeneral* MakePane(const GQXCDataExtended& data) {
    // The editor is made first because the pane takes its raw pointer, and the log is emptied once
    // the page is filled and observing.
    MakeEditor(data);
    auto* pane = new GQXMUEditorPaneGeneral(nullptr, mEditor.get(), mPaneRoot);
    Fill(pane);
    pane->StartObserving();
    mLog.Take();
    return pane;
  }
};

TEST_F(GeneralPaneTest, ThePageShowsTheEditorAndFollowsItsChanges) {
  GQXCDataExtended data = Definition("Invoices");
  data.SetDescription(GString("incoming"));
  data.SetActive(false);
  // The stored priority 100 is the third level, which the group shows as index 2. The group keeps
  // showing it even while it is disabled.
  data.SetPriority(100);
  GQXMUEditorPaneGeneral* pane = MakePane(data);
  EXPECT_EQ("General", Utf8(pane->GetTitle()));
  EXPECT_EQ(41002500, pane->GetHelpTextId());
  EXPECT_EQ(u"Invoices", pane->GetNameField()->GetText());
  EXPECT_EQ(u"incoming", pane->GetDescriptionField()->GetText());
  EXPECT_FALSE(pane->GetEnableBox()->IsChecked());
  EXPECT_FALSE(pane->GetPriorityGroup()->IsEnabled()) << "a disabled hot folder greys out its priority";
  EXPECT_EQ(2, pane->GetPriorityGroup()->GetSelectedIndex());

  // Enabling makes the priority usable at once.
  ClickOn(pane->GetEnableBox());
  EXPECT_TRUE(mEditor->IsActive());
  EXPECT_TRUE(pane->GetPriorityGroup()->IsEnabled());

  // The name is changed behind the page's back, so the field can have the new text just by
  // observing the editor.
  mEditor->SetName(GString("Other"));
  EXPECT_EQ(u"Other", pane->GetNameField()->GetText());
}

TEST_F(GeneralPaneTest, AStoredPriorityOutsideTheThreeLevelsShowsMedium) {
  GQXCDataExtended data = Definition("HF");
  // 37 matches none of the levels. The group falls back to the middle one, index 1, and does not
  // end up without a selection.
  data.SetPriority(37);
  EXPECT_EQ(1, MakePane(data)->GetPriorityGroup()->GetSelectedIndex());
}

TEST_F(GeneralPaneTest, TheNameFollowsEveryKeyButTheDescriptionWaitsForTheFocusToLeave) {
  GQXMUEditorPaneGeneral* pane = MakePane(Definition("HF"));
  pane->GetNameField()->TakeFocus();
  TypeInto(pane->GetNameField(), u"1");
  // "HF" and the typed "1" are already in the editor while the field still has the focus.
  EXPECT_EQ("HF1", Utf8(mEditor->GetName()));

  pane->GetDescriptionField()->TakeFocus();
  TypeInto(pane->GetDescriptionField(), u"abc");
  EXPECT_EQ("", Utf8(mEditor->GetDescription()));
  // Moving the focus to another field is enough to store the description. No separate commit is
  // called.
  pane->GetNameField()->TakeFocus();
  EXPECT_EQ("abc", Utf8(mEditor->GetDescription()));
}

TEST_F(GeneralPaneTest, HistoryLoggingShowsTheItemOfItsValueAndSendsOnlyChanges) {
  GQXMUEditorPaneGeneral* pane = MakePane(Definition("HF"));
  NimUIPanePopup* popup = pane->GetHistoryPopup();
  ASSERT_EQ(3, popup->GetItemCount());
  // Items stand in the order of the values 1, 2, 0. Value 1 is index 0, value 2 is index 1 and
  // value 0 is index 2, so index and value must not be mixed up.
  EXPECT_EQ(2, popup->GetSelectedIndex()) << "index 0 (global preference) is the last item";
  mEditor->SetHistoryLogging(2);
  EXPECT_EQ(1, popup->GetSelectedIndex());
  mLog.Take();
  // The pane hands the item's value to the editor, which notifies only a real change.
  pane->ListenToMessage(popup, NimSys::FourCharCode("pvlu"), nullptr);
  EXPECT_TRUE(mLog.Take().empty());
  popup->SetSelectedIndex(0);
  pane->ListenToMessage(popup, NimSys::FourCharCode("pvlu"), nullptr);
  // Index 0 stands for value 1, which confirms the mapping in the direction from the popup to the
  // editor.
  EXPECT_EQ(1, mEditor->GetHistoryLogging());
}

TEST_F(GeneralPaneTest, CardsAreGivenDepthFirstAndUntitledPagesReadUnknown) {
  MakeEditor(Definition("HF"));
  auto* first = new GQXMUEditorPane(nullptr, mEditor.get(), mPaneRoot);
  first->AddSubPane(new GQXMUEditorPane(nullptr, mEditor.get(), mPaneRoot));
  first->AddSubPane(new GQXMUEditorPane(nullptr, mEditor.get(), mPaneRoot));
  auto* next = new GQXMUEditorPane(nullptr, mEditor.get(), mPaneRoot);
  NimUICardLayout cards;
  // AddCards returns how many cards it added, not the next free index: 3 for the pane with two
  // children, and 1 for the next pane although it starts at 3. The caller adds up the results
  // itself.
  EXPECT_EQ(3, first->AddCards(&cards, 0));
  EXPECT_EQ(1, next->AddCards(&cards, 3));
  EXPECT_EQ(3, next->GetCardIndex());
  // Depth first means the parent takes card 0, its children 1 and 2, and the next pane 3.
  EXPECT_EQ(2, first->GetSubPanes()[1]->GetCardIndex());
  EXPECT_EQ("Unknown", Utf8(next->GetTitle()));
  GQXMUEditorPaneNode* node = first->BuildTreeNode();
  EXPECT_EQ(2, node->children.Count());
  EXPECT_TRUE(node->children[0]->children.IsEmpty());
  // The caller owns the tree that BuildTreeNode returns and has to delete it.
  delete node;
}

TEST_F(GeneralPaneTest, TheLimiterCapsTheMinimumWidthAtTwiceTheMarginPlusFive) {
  auto* field = new NimUIPaneDataEntry(mPaneRoot, 0);
  // The field asks for 300, far above the cap, so the width that comes back is the cap itself: 2 *
  // 0 + 5 = 5, and with a margin of 4, 2 * 4 + 5 = 13. The height of 20 passes through unchanged.
  field->SetExplicitSize(300, 20);
  GauLimiterLayout limiter(field, 0, 0);
  int32_t width = 0;
  int32_t height = 0;
  limiter.GetMinimumSize(&width, &height);
  EXPECT_EQ(5, width);
  EXPECT_EQ(20, height);
  limiter.SetMargin(4);
  limiter.GetMinimumSize(&width, &height);
  EXPECT_EQ(13, width);
}

TEST_F(GeneralPaneTest, TheStatusLineShowsTheFirstProblemAndIgnoresUncheckedChanges) {
  MakeEditor(Definition("HF"));
  GQXMTEditorErrorTool* tool = mEditor->GetErrorTool();
  GQXMUEditorSingleErrorPane status(mPaneRoot, mEditor.get());
  status.StartObserving();
  EXPECT_EQ("OK", status.GetImageName()) << Utf8(status.GetText()->GetText());
  // An empty input folder is a problem the error tool reports. The status line picks it up from
  // the editor's notification, with no call to the pane.
  mEditor->SetInputFolderText(GString(""), false);
  ASSERT_GT(tool->GetErrorCount(), 0);
  EXPECT_EQ("nOK", status.GetImageName());
  EXPECT_EQ(1, status.GetState());
  EXPECT_EQ(0u, status.GetText()->GetText().find(u"Configuration problem: "));

  const std::u16string shown = status.GetText()->GetText();
  mEditor->SetDescription(GString("no check for this"));
  // A change to a setting that has no check must leave the message standing. Clearing or
  // rebuilding it here would lose the problem, which still exists.
  EXPECT_EQ(shown, status.GetText()->GetText());

  // Naming the input folder again removes the problem, and image, text and state all return to
  // their good values together.
  mEditor->SetInputFolderText(GString::FromUTF8((Root() + "/hf/in").c_str()), false);
  EXPECT_EQ("OK", status.GetImageName()) << Utf8(status.GetText()->GetText());
  EXPECT_EQ(u"Hot folder is correctly configured", status.GetText()->GetText());
  EXPECT_EQ(0, status.GetState());
}

}  // namespace
