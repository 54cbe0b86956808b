// The Fonts and Vouched PDF pages.
#include <gtest/gtest.h>

#include <vector>

#include "EditorUiTestSupport.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/config/GQXMUEditorPaneFonts.h"
#include "monitor/config/GQXMUEditorPaneVouchPDF.h"
#include "monitor/config/GQXMUPreferencesOpener.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauRadioButtonGroup.h"

namespace {

using Editor = GQXMTHotFolderEditor;

// Serves two pages that share a constructor shape, so Open is a template over the pane class. The
// tests click the page and read the editor, or change the editor and read the page, and use the
// emptied log to see what was reported. The file chooser script and the preferences opener are
// global and are reset after each test.
class FontsVouchPaneTest : public EditorUiTest {
 protected:
  void SetUp() override {
    EditorUiTest::SetUp();
    NimUITestFileBrowserImp::Reset();
  }
  void TearDown() override {
    NimUITestFileBrowserImp::Reset();
    // A test may install an opener that refers to its own local variables. It has to go once the
    // test is over, or a later call would reach variables that no longer exist.
    GQXMUSetPreferencesOpener(nullptr);
    EditorUiTest::TearDown();
  }
  template <class Pane>
  Pane* Open(const GQXCDataExtended& data) {
    // The pane is given the editor's raw pointer, so the editor comes first. The log is emptied at
    // the end to leave out what the setup reported.
    MakeEditor(data);
    auto* pane = new Pane(nullptr, mEditor.get(), mPaneRoot);
    Fill(pane);
    pane->StartObserving();
    mLog.Take();
    return pane;
  }
};

TEST_F(FontsVouchPaneTest, AddingAFontFolderSelectsItAndEnablesRemove) {
  auto* pane = Open<GQXMUEditorPaneFonts>(Definition("HF"));
  EXPECT_EQ(0, pane->GetList()->GetModel()->GetSize());
  EXPECT_FALSE(pane->GetRemoveButton()->IsEnabled());

  const std::string fonts = Folder("fonts");
  NimUITestFileBrowserImp::ScriptChoice({U16(fonts)});
  ClickOn(pane->GetAddButton());
  ASSERT_EQ(1, pane->GetList()->GetModel()->GetSize());
  // The new folder is selected straight away, which is what makes Remove usable without a click in
  // the list.
  EXPECT_EQ(0, pane->GetList()->GetSelectedIndex());
  EXPECT_TRUE(pane->GetRemoveButton()->IsEnabled());

  // The same folder again only selects it; a cancelled chooser changes nothing.
  NimUITestFileBrowserImp::ScriptChoice({U16(fonts)});
  ClickOn(pane->GetAddButton());
  EXPECT_EQ(1, pane->GetList()->GetModel()->GetSize());
  // Clears the notifications of the two additions, so the check after the cancelled chooser sees
  // that step alone.
  mLog.Take();
  NimUITestFileBrowserImp::ScriptCancel();
  ClickOn(pane->GetAddButton());
  EXPECT_TRUE(mLog.Take().empty());

  ClickOn(pane->GetRemoveButton());
  EXPECT_EQ(0, pane->GetList()->GetModel()->GetSize());
  // Removing the last entry leaves no selection to act on, so the button goes back to its state at
  // opening.
  EXPECT_FALSE(pane->GetRemoveButton()->IsEnabled());
}

TEST_F(FontsVouchPaneTest, ModifyOpensTheFontFolderPageOfThePreferences) {
  std::vector<int32_t> pages;
  // The opener stands in for the preferences window and notes the page it is asked for. Two clicks
  // give two entries, which shows that each click makes its own request.
  GQXMUSetPreferencesOpener([&pages](int32_t page) { pages.push_back(page); });
  auto* pane = Open<GQXMUEditorPaneFonts>(Definition("HF"));
  ClickOn(pane->GetModifyButton());
  ClickOn(pane->GetModifyButton());
  EXPECT_EQ((std::vector<int32_t>{5, 5}), pages);
}

TEST_F(FontsVouchPaneTest, MakingDocumentsUnvouchedHidesEveryOption) {
  auto* pane = Open<GQXMUEditorPaneVouchPDF>(Definition("HF"));
  EXPECT_EQ(0, pane->GetActionGroup()->GetSelectedIndex());
  EXPECT_EQ(u"If the incoming document is Vouched:", pane->GetExplanation()->GetText());
  // The change is made in the editor and not in the page, so this also checks that the page
  // follows its observer. Setting 2 hides the controls, and setting 1 brings the comment field
  // back with an empty explanation.
  mEditor->SetVouchedPDFSettings(2);
  EXPECT_EQ(u"No options available for this selection", pane->GetExplanation()->GetText());
  // The casts give the four controls one common type, without which the braced list could not be
  // used in the loop.
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(pane->GetProfileBox()), static_cast<NimUIPane*>(pane->GetFullSaveBox()),
        static_cast<NimUIPane*>(pane->GetCommentLabel()), static_cast<NimUIPane*>(pane->GetCommentField())}) {
    EXPECT_FALSE(control->GetVisibleFlag());
  }
  mEditor->SetVouchedPDFSettings(1);
  EXPECT_TRUE(pane->GetCommentField()->GetVisibleFlag());
  EXPECT_EQ(u"", pane->GetExplanation()->GetText());
}

TEST_F(FontsVouchPaneTest, TheProfileBoxMeansKeepUnderMakeVouchedSoItsFlagIsInverted) {
  GQXCDataExtended data = Definition("HF");
  data.SetVouchedPDFSettings(1);
  // With setting 1 the box says "keep", the opposite of the stored "change" flag. So true shows as
  // unchecked, and the click that checks the box stores false.
  data.SetChangePdfProfileToHotFolderPdfProfile(true);
  auto* pane = Open<GQXMUEditorPaneVouchPDF>(data);
  EXPECT_EQ(u"Keep original Vouched PDF Profile if incoming document is already a Vouched PDF",
            pane->GetProfileBox()->GetText());
  EXPECT_FALSE(pane->GetProfileBox()->IsChecked());
  ClickOn(pane->GetProfileBox());
  EXPECT_FALSE(mEditor->GetChangePdfProfileToHotFolderPdfProfile());

  // Switching the action flips the box without touching the stored flag.
  mLog.Take();
  mEditor->SetVouchedPDFSettings(0);
  // The flag is still false, but with setting 0 the box shows it directly, so the box goes from
  // checked to unchecked.
  EXPECT_FALSE(pane->GetProfileBox()->IsChecked());
  // A single notification, for the setting itself, shows that redrawing the box did not write the
  // flag back to the editor.
  EXPECT_EQ(std::vector<int>{Editor::eHFE_VouchedPDFSettings}, mLog.Take());

  ClickOn(pane->GetFullSaveBox());
  // This box is inverted too: checked means that going back to a previous session is not allowed.
  // The comparison holds whichever state the click leaves.
  EXPECT_EQ(!pane->GetFullSaveBox()->IsChecked(), mEditor->GetAllowRollbackToPreviousSession());
}

TEST_F(FontsVouchPaneTest, TheSessionCommentIsStoredWhenTheFieldLosesTheFocus) {
  auto* pane = Open<GQXMUEditorPaneVouchPDF>(Definition("HF"));
  pane->GetCommentField()->TakeFocus();
  TypeInto(pane->GetCommentField(), u"checked");
  // Typing alone must leave the stored comment as it was. The editor gets the text in one piece
  // when the focus goes.
  EXPECT_EQ("", Utf8(mEditor->GetSessionComment()));
  pane->GetCommentField()->ReleaseFocus();
  EXPECT_EQ("checked", Utf8(mEditor->GetSessionComment()));
}

}  // namespace
