// The Summary page: the problem list, the summary tree and its text on the clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorUiTestSupport.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/dragdrop/NimUIClipboard.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/model/NimUIStringTreeTableModel.h"
#include "monitor/config/GQXMUEditorPaneSummary.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauTree.h"

namespace {

using Pane = GQXMUEditorPaneSummary;
using Item = Pane::Item;

// The child of the item whose text begins with the prefix; null when there is none.
const Item* Find(const Item* item, const std::string& prefix) {
  // The null test sits in the loop condition, so lookups can be nested: when an outer Find fails,
  // the inner one returns null too instead of dereferencing it.
  for (int i = 0; item != nullptr && i < item->ChildCount(); ++i) {
    if (Utf8(item->Child(i)->Item()).rfind(prefix, 0) == 0) return item->Child(i);
  }
  return nullptr;
}

// Collects the direct children only, in order. A null item gives an empty vector, so a failed
// lookup shows up as a mismatch in the expectation rather than as a crash.
std::vector<std::string> Texts(const Item* item) {
  std::vector<std::string> texts;
  for (int i = 0; item != nullptr && i < item->ChildCount(); ++i) texts.push_back(Utf8(item->Child(i)->Item()));
  return texts;
}

class SummaryPaneTest : public EditorUiTest {
 protected:
  // The pane is built on mEditor, so MakeEditor has to run first. Observing starts last, once the
  // pane has been filled.
  Pane* Open(const GQXCDataExtended& data) {
    MakeEditor(data);
    auto* pane = new Pane(nullptr, mEditor.get(), mPaneRoot);
    Fill(pane);
    pane->StartObserving();
    return pane;
  }
};

TEST_F(SummaryPaneTest, ADisabledHotFolderShowsNoWithoutAPriorityLine) {
  GQXCDataExtended data = Definition("Invoices");
  data.SetActive(false);
  Pane* pane = Open(data);
  const Item* general = Find(pane->GetSummary(), "General");
  ASSERT_NE(nullptr, general);
  EXPECT_EQ("Hot folder name: Invoices", Texts(general)[0]);
  const Item* enabled = Find(general, "Enabled: ");
  ASSERT_NE(nullptr, enabled);
  EXPECT_EQ("Enabled: no", Utf8(enabled->Item()));
  // The priority is a child of the "Enabled" line, so a count of 0 proves that it is absent.
  EXPECT_EQ(0, enabled->ChildCount());
  mEditor->SetActive(true);
  pane->Update(mEditor.get(), 10);
  // Looked up again from the summary root, so that the test does not rely on items found earlier
  // surviving the update.
  enabled = Find(Find(pane->GetSummary(), "General"), "Enabled: ");
  EXPECT_EQ((std::vector<std::string>{"Priority: normal"}), Texts(enabled));
}

TEST_F(SummaryPaneTest, SimpleModeFoldersShowOnlySuccessErrorAndNonPdfLines) {
  GQXCDataExtended data = Definition("HF");
  data.SetWarningFixFoldersBehavior(GQXCDataExtended::kWarningFixUseSuccess);
  data.SetErrorFoldersBehavior(GQXCDataExtended::kErrorIsTemplate);
  Pane* pane = Open(data);
  const Item* folders = Find(pane->GetSummary(), "Folders");
  const Item* processed = Find(folders, "Processed documents");
  const Item* reports = Find(folders, "Reports");
  ASSERT_EQ(2, processed->ChildCount());
  // rfind with position 0 can match only at the start, which makes this a prefix test; the folder
  // path after the label is left open.
  EXPECT_EQ(0u, Utf8(processed->Child(0)->Item()).rfind("On success: ", 0));
  EXPECT_EQ(0u, Utf8(processed->Child(1)->Item()).rfind("On error: ", 0));
  ASSERT_EQ(3, reports->ChildCount());
  EXPECT_EQ(0u, Utf8(reports->Child(2)->Item()).rfind("Non-PDF files: ", 0));
}

TEST_F(SummaryPaneTest, MissingListsAndUnknownChoicesGiveNoneOrNoLine) {
  GQXCDataExtended data = Definition("HF");
  // The layout path lies under the test's own root and the language is a made-up code, so neither
  // should match a known choice.
  data.SetPdfReportLayoutPath(Path(Root() + "/gone.prefs"));
  data.SetLanguage(GString("xxXX"));
  data.ClearPdfProfile();
  Pane* pane = Open(data);
  const Item* mutators = Find(pane->GetSummary(), "Action Lists and PDF Profiles");
  // The heading stays when its list is empty, and "none" is its single child line.
  EXPECT_EQ((std::vector<std::string>{"none"}), Texts(Find(mutators, "Action Lists:")));
  EXPECT_EQ((std::vector<std::string>{"none"}), Texts(Find(mutators, "PDF Profile:")));
  const Item* report = Find(Find(pane->GetSummary(), "Processing"), "Report");
  ASSERT_NE(nullptr, report);
  EXPECT_EQ(nullptr, Find(report, "Language: "));
  EXPECT_EQ(0, Find(report, "Type: ")->ChildCount()) << "no layout line for an unknown layout";
}

TEST_F(SummaryPaneTest, TheCopiedTextIsTheTreeIndentedWithTabs) {
  Pane* pane = Open(Definition("HF"));
  const std::u16string text = Pane::SummaryText(pane->GetSummary());
  // A result of 0 anchors the match at the start of the text. An item's depth is its number of
  // tabs: none for Root, one for General, two for the name line.
  EXPECT_EQ(0u, text.find(u"Root\n\tGeneral\n\t\tHot folder name: HF\n"));
  ClickOn(pane->GetCopyButton());
  NimUIMimeDataMap* map = NimUIClipboard::Get()->GetData();
  ASSERT_NE(nullptr, map);
  NimUIMimeData* item = map->Get(NimUIStringMimeData::kMimeType);
  ASSERT_NE(nullptr, item);
  // The clipboard bytes are decoded with the same mime class, so the comparison is between texts
  // and does not depend on how they are stored.
  NimUIStringMimeData decoded;
  decoded.SetData(item->GetData());
  EXPECT_EQ(text, decoded.GetText());
  // The tree view shows the same tree under its hidden root.
  NimUIStringTreeTableModel* model = pane->GetTreeView()->GetTreeModel();
  EXPECT_EQ(8, model->GetChildCount(model->GetRoot()));
}

TEST_F(SummaryPaneTest, TheProblemListKeepsItsSelectedRowAcrossUpdates) {
  GQXCDataExtended data = Definition("HF");
  data.ClearPdfProfile();
  // With the PDF profile cleared as well, this is to yield at least two problems.
  data.SetInputFolderPath(GPathName());
  Pane* pane = Open(data);
  GQXMTEditorErrorTool* tool = mEditor->GetErrorTool();
  tool->CheckDataIntegrity(mEditor.get(), 10);
  // Row 1 is selected below, so the test stops here unless a second row exists.
  ASSERT_GE(tool->GetErrorCount() + tool->GetWarningCount(), 2);
  EXPECT_EQ(tool->GetErrorCount() + tool->GetWarningCount(), pane->GetProblemList()->GetModel()->GetSize());
  pane->GetProblemList()->SelectIndex(1);
  mEditor->SetName(GString("Other"));
  // The event 11 is the tool's eListsChanged, passed by hand so that the pane refreshes its list
  // whether or not the new name changed a problem.
  pane->Update(tool, 11);
  EXPECT_EQ(1, pane->GetProblemList()->GetSelectedIndex());
}

}  // namespace
