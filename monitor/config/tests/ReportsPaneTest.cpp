// The Processing page and the variable pickers of its templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EditorUiTestSupport.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/config/GQXMUEditorPaneReports.h"
#include "monitor/config/MyVariablePickerTool.h"
#include "monitor/config/MyVariablePickerToolReport.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauIllegalValueSavePopup.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauRadioButtonGroup.h"
#include "monitor/widgets/GauVariablePicker.h"

namespace {

using Pane = GQXMUEditorPaneReports;
using NimSys::FourCharCode;

// Checks that the Processing page and the hot folder editor behind it stay in step, and that the
// variable pickers fill the page's templates. Open builds an editor from a definition and puts an
// observing page on it; from there a click changes the editor, and a change in the editor shows on
// the page. A picker opens as a window during the click on its button, so Pick must script the
// answer before that click. The last test asks the picker tools directly and needs no page.
class ReportsPaneTest : public EditorUiTest {
 protected:
  void SetUp() override {
    EditorUiTest::SetUp();
    NimUITestAnswerer::Clear();
  }
  void TearDown() override {
    // The scripted answers are static and outlive a test. One left over would answer the first
    // dialog of the next test.
    NimUITestAnswerer::Clear();
    EditorUiTest::TearDown();
  }
  Pane* Open(const GQXCDataExtended& data) {
    MakeEditor(data);
    // The page is created under mPaneRoot; the tests use the plain pointer and never delete it.
    auto* pane = new Pane(nullptr, mEditor.get(), mPaneRoot);
    Fill(pane);
    pane->StartObserving();
    // Filling and attaching may log events. Emptying the log last leaves a test only what its own
    // steps cause.
    mLog.Take();
    return pane;
  }
  // The picker's user selects the row of the variable and presses OK, or Cancel with row -1.
  static void Pick(const std::u16string& variable) {
    // The lambda runs only when the picker opens, after Pick has returned, so it captures the name
    // by value.
    NimUITestAnswerer::AnswerWith([variable](NimUIWindow* window) {
      auto* picker = dynamic_cast<GauVariablePicker*>(window);
      ASSERT_NE(nullptr, picker);
      std::vector<std::u16string> names;
      // The row is found from a tool made here, which works as long as the picker lists the same
      // names in the same order: names[3] is list row 3.
      MyVariablePickerToolReport tool;
      tool.GetVariableNames(&names);
      for (size_t row = 0; row < names.size(); ++row) {
        if (names[row] == variable) picker->GetListBox()->SelectIndex(static_cast<int32_t>(row));
      }
      // Only an empty name cancels. A name that matches no row leaves the selection as it was and
      // still presses OK, so a misspelled variable shows up in the test's later checks, not here.
      ClickOn(variable.empty() ? picker->GetAnswers()->GetNoButton() : picker->GetAnswers()->GetYesButton());
    });
  }
};

TEST_F(ReportsPaneTest, WithoutSubfolderProcessingTheDeleteBoxIsOffAndTheNoSubPictureShows) {
  GQXCDataExtended data = Definition("HF");
  data.SetSubFolderHandling(0);
  Pane* pane = Open(data);
  EXPECT_EQ(0, pane->GetSubFolderGroup()->GetSelectedIndex());
  EXPECT_FALSE(pane->GetDeleteEmptyBox()->IsEnabled());
  EXPECT_EQ("noSub", pane->GetIllustrationName());
  // The change is made in the editor, not on the page, so the box and the picture can follow only
  // by observing.
  mEditor->SetSubFolderHandling(2);
  EXPECT_TRUE(pane->GetDeleteEmptyBox()->IsEnabled());
  EXPECT_EQ("flatten", pane->GetIllustrationName());
  // The other direction: the click on the box, now enabled, must arrive in the editor.
  ClickOn(pane->GetDeleteEmptyBox());
  EXPECT_TRUE(mEditor->GetRemoveEmptyFolders());
}

TEST_F(ReportsPaneTest, AnUnknownLayoutStaysVisibleUntilAKnownOneIsChosen) {
  GQXCDataExtended data = Definition("HF");
  data.SetPdfReportLayoutPath(Path(Root() + "/gone/Layout.prefs"));
  Pane* pane = Open(data);
  NimUIPanePopup* popup = pane->GetLayoutPopup();
  ASSERT_TRUE(pane->GetLayoutChooser()->IsShowingIllegal());
  // The missing layout gets a row of its own at the top, so the popup can show it as selected
  // without naming a real layout.
  EXPECT_EQ(u"Report layout style not found", popup->GetItems()[0]);
  EXPECT_EQ(0, popup->GetSelectedIndex());
  // Row 2 is chosen next, so there must be at least three rows.
  ASSERT_GT(popup->GetItemCount(), 2);

  popup->SetSelectedIndex(2);
  // The choice is made in code, so the popup's value message is passed on by hand; the chooser
  // acts on that message.
  pane->GetLayoutChooser()->ListenToMessage(popup, FourCharCode("pvlu"), nullptr);
  // Popup rows and layout numbers differ while the unknown layout is shown: two rows stand before
  // the real ones, so row 2 is layout 0.
  EXPECT_EQ(0, mEditor->GetReportTemplateIndex());
  EXPECT_FALSE(pane->GetLayoutChooser()->IsShowingIllegal());
}

TEST_F(ReportsPaneTest, ALayoutChangeMovesOnlyTheSelection) {
  Pane* pane = Open(Definition("HF"));
  const std::vector<std::u16string> before = pane->GetLayoutPopup()->GetItems();
  GTable<GString> names;
  mEditor->GetReportTemplateNames(names);
  // Selecting layout 1 takes at least two layouts. With fewer, the test is skipped, not failed.
  if (names.Count() < 2) GTEST_SKIP() << "the build's resources hold one report layout";
  mEditor->SelectReportTemplate(1);
  EXPECT_EQ(1, pane->GetLayoutPopup()->GetSelectedIndex());
  // An equal list before and after shows that the change moved the selection and left the rows
  // alone.
  EXPECT_EQ(before, pane->GetLayoutPopup()->GetItems());
}

TEST_F(ReportsPaneTest, TemplatesAreTypedOrPickedAndAnEmptyOneShowsItsDefault) {
  Pane* pane = Open(Definition("HF"));
  NimUIPaneDataEntry* field = pane->GetTemplateField(3);
  // The field starts out with the definition's text, so it is cleared to make "rep_" the whole
  // value.
  field->SetText(std::u16string());
  field->TakeFocus();
  TypeInto(field, u"rep_");
  // Accepting the value hands the text to the editor, which is read back next.
  field->ValueAccepted();
  GString text;
  mEditor->GetNamingConvention(3, text);
  EXPECT_EQ("rep_", Utf8(text));

  Pick(u"%Date%");
  ClickOn(pane->GetVariableButton(3));
  mEditor->GetNamingConvention(3, text);
  // The picked variable joins the text already there, "rep_" plus "%Date%", and reaches the editor
  // without another ValueAccepted.
  EXPECT_EQ("rep_%Date%", Utf8(text));

  // The pick above has logged its own changes. They are dropped so that the log covers only the
  // cancelled picker.
  mLog.Take();
  Pick(u"");
  ClickOn(pane->GetVariableButton(3));
  EXPECT_TRUE(mLog.Take().empty()) << "a cancelled picker changes nothing";

  field->SetText(std::u16string());
  field->ValueAccepted();
  // Accepting an empty template does not leave the field blank: it shows the default of template
  // 3.
  EXPECT_EQ(u"%Current Document Name%_log", field->GetText());
}

TEST_F(ReportsPaneTest, ThePickersOfferTheirVariablesWithSampleValues) {
  MyVariablePickerToolReport report;
  std::vector<std::u16string> names;
  report.GetVariableNames(&names);
  for (const char16_t* name : {u"%Document Status%", u"%Subfolder Name%", u"%Date%", u"%Unique ID%"}) {
    // The name is streamed out on failure, since the iterator comparison alone would not tell
    // which variable is missing.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << Utf8(std::u16string(name));
  }
  // GetPresentValue takes the name and writes the sample into the same string, so the name has to
  // be set anew before each call.
  std::u16string value = u"%Subfolder Name%";
  report.GetPresentValue(&value);
  EXPECT_EQ(u"Folder 1_Folder 2", value);
  value = u"%Unique ID%";
  report.GetPresentValue(&value);
  EXPECT_EQ(u"47", value);

  MyVariablePickerTool mail;
  mail.GetVariableNames(&names);
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), u"%Server Name%"));
  struct Case {
    const char16_t* name;
    const char16_t* sample;
  };
  // The samples differ by the variable's use: the Windows subfolder is joined with a backslash,
  // where the report's subfolder name has an underscore, and the URL form writes the space in the
  // file name as %20.
  for (const Case& c :
       {Case{u"%Number of Warnings%", u"5"}, Case{u"%Hot Folder Name%", u"My hot folder"},
        Case{u"%Output Subfolder Windows%", u"Folder 1\\Folder 2"}, Case{u"%Output File Name URL%", u"My%20file.pdf"},
        Case{u"%Preflight Result Message%",
             u"Preflight resulted in 0 critical failures, 3 errors, 1 non-critical failures, 5 "
             u"warnings and 2 fixes."}}) {
    value = c.name;
    mail.GetPresentValue(&value);
    EXPECT_EQ(std::u16string(c.sample), value) << Utf8(std::u16string(c.name));
  }
}

}  // namespace
