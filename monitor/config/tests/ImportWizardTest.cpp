// The import wizard over real export files written by the hot folder manager tool, with the PDF
// and profile libraries started as the monitor starts them.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestRepeaterImps.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "monitor/config/GQXMUImportHFWizard.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/hotfolders/GQXMTZipFile.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauTextGrid.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/profile/ProfileLibrary.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace fs = std::filesystem;

namespace {
using NimSys::FourCharCode;
using Wizard = GQXMUImportHFWizard;

// A folder type from 0 to 20 is split into an outcome and a leaf: type / 3 picks from this list
// and type % 3 from the next. Type 7 gives 7 / 3 = 2 and 7 % 3 = 1, so "failure/reports".
// Reordering either list changes which directory belongs to which type.
const char* const kOutcomes[] = {"success", "error", "failure", "fix", "warning", "nonpdf", "noncritical"};
const char* const kLeaves[] = {"out", "reports", "original"};

// Each test writes its own export with the hot folder manager tool, opens the wizard on it and
// walks the pages by pressing its buttons. Export makes the definition and its folders, Work
// advances the test clock while the wizard reads or imports, and Next moves between the pages in
// between. The results are read from the wizard's imported definitions, its page controls and the
// disk. The tests depend on the interface layer and the profile library, which the fixture starts
// and shuts down.
class ImportWizardTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // The interface layer comes first because the next line asks for the interface it provides.
    // TearDown shuts down in the opposite order, the profile library before the layer.
    CreateLPInterfaceLayer(GString("monitor"), MakePath(QX_RESOURCES_DIR), true);
    GetLPInterface()->InitialiseProcessor(MakePath(Folder("lptemp")), GPathName());
    ProfileLibInitSettings settings;
    settings.mResourceFolder = MakePath(QX_RESOURCES_DIR);
    ProfileLibInitialize(settings);
    Prefs().SetTempProcessingFolder(MakePath(Folder("temp")));
    // The wizard's idle work runs on this clock, so each test starts it afresh and does not
    // inherit the time another test has used.
    NimUITestClock::Reset();
  }
  // Windows still open are deleted first, while the libraries they may use are running. The loop
  // takes entry 0 each time and ends because a deleted window leaves the list.
  void TearDown() override {
    while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
    ProfileLibFinalize();
    DestroyLPInterfaceLayer();
    ConfigTest::TearDown();
  }

  // Creates the directory as well as naming it. Where a path must not exist yet, the tests call
  // mRoot->File, which is used here just to form the path.
  std::string Folder(const std::string& relative) {
    const std::string path = mRoot->File(relative);
    fs::create_directories(path);
    return path;
  }

  // A definition whose folders lie below its base folder and exist, exported to "<name>.chf".
  std::string Export(const std::string& name, bool relativeErrorOutput = false) {
    const std::string base = Folder("hf/" + name);
    GQXCDataExtended d;
    d.SetName(GString::FromUTF8(name.c_str()));
    d.SetActive(true);
    d.SetBaseFolderPath(MakePath(base));
    d.SetInputFolderPath(MakePath(Folder("hf/" + name + "/in")));
    d.SetPdfProfile(MakePath(std::string(QX_RESOURCES_DIR) + "/PDF Profiles/Maximum PDF 1.4.qxprofile"));
    d.SetReportOutputFormat(GQXCDataBasic::kReportPDF);
    d.SetPdfReportLayoutPath(
        MakePath(std::string(QX_RESOURCES_DIR) + "/Report Templates/Default/ServerReportDefault.prefs"));
    for (int32_t type = 0; type <= 20; ++type) {
      // 15 / 3 = 5 and 15 % 3 = 0 make this the processed documents of the Non-PDF outcome, a
      // folder the Folders page does not have either.
      if (type == 15) continue;
      d.SetFolderPath(type, MakePath(Folder("hf/" + name + "/" + kOutcomes[type / 3] + "/" + kLeaves[type % 3])));
    }
    if (relativeErrorOutput) {
      // Folder type 3, the processed documents on error, named relative to the base folder.
      fs::remove_all(base + "/error/out");
      // The directory is removed above, so the wizard meets a relative folder that does not exist
      // yet. The path and the flag belong together: the flag tells that the path is to be read
      // from the base folder.
      d.SetFolderPath(3, MakePath("error/out"));
      d.SetIsRelativeErrorOutputFolderPath(true);
    }
    GQXMTHotFolderTable table;
    table.emplace_back(GString::FromUTF8(name.c_str()), d);
    GetHotFolderMgrTool()->UpdateHotFolders(table);
    const std::string target = mRoot->File("exports/" + name + ".chf");
    // The engine's push adds the definition after those of earlier exports.
    const int index = GetHotFolderMgrTool()->GetCount() - 1;
    EXPECT_EQ(0, GetHotFolderMgrTool()->ExportHotFolder(index, MakePath(target)));
    return target;
  }

  // Lets the wizard's idle work run until it leaves its progress page.
  void Work(Wizard& wizard) {
    // The limit of 1000 rounds keeps a wizard that hangs from blocking the run. The loop then
    // ends, and the caller's next check of the page fails. Time comes from the test clock, so
    // nothing really waits.
    for (int i = 0; i < 1000 && (wizard.GetKind() == Wizard::eReading || wizard.GetKind() == Wizard::eImporting); ++i)
      NimUITestClock::Advance(20);
  }
  static std::string TitleOf(Wizard& wizard) { return Utf8(wizard.GetTitle()); }
  static std::string TextOf(NimUIPane* pane) { return Utf8(pane->GetText()); }
  void Next(Wizard& wizard) { Press(wizard.GetNextButton()); }
  // The "Create" box of the folder row with the label, once the user scrolled the row into view.
  static NimUIPaneCheckBox* CreateBox(Wizard& wizard, int32_t label) {
    const auto& rows = wizard.GetFolderRows();
    // The label is turned into its row number to scroll there, since the box can be asked for just
    // when its row is in view. A label that is not in the table scrolls nowhere.
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].label == label) wizard.GetFolderList()->GetListFrame()->ScrollToRow(static_cast<int32_t>(i));
    return wizard.GetCreateBox(label);
  }
  static std::string FolderText(Wizard& wizard, int32_t row, Wizard::FolderColumn column) {
    return Utf8(wizard.GetFolderModel()->GetItemText(row, column));
  }

  // Belongs to the fixture so that it outlives the wizard a test builds from it.
  std::vector<GPathName> mPaths;
};

TEST_F(ImportWizardTest, OneGoodFileWalksItsThreePagesImportsAndSummarises) {
  mPaths = {MakePath(Export("Brochures"))};
  Wizard wizard(nullptr, mPaths);
  EXPECT_EQ(Wizard::eReading, wizard.GetKind());
  EXPECT_FALSE(wizard.GetNextButton()->IsEnabled());
  EXPECT_EQ("Import Hot Folder: Importing Brochures.chf", TitleOf(wizard));
  Work(wizard);
  ASSERT_EQ(1, wizard.GetImported().Count());
  // One reading step, three pages for the hot folder, then importing and the summary: six steps. A
  // warning or error page would add one.
  EXPECT_EQ(1 + 3 + 2, wizard.CountSteps()) << "no error or warning page";

  EXPECT_EQ(Wizard::eResourceLocation, wizard.GetKind());
  EXPECT_EQ("Import Hot Folder: Importing Brochures", TitleOf(wizard));
  EXPECT_FALSE(wizard.GetPreviousButton()->IsEnabled());
  // Typing into the field also selects the radio button beside it and stores the folder in the
  // definition, so no click on the button is needed before Next comes on.
  TypeInto(wizard.GetResourceField(0), Wide(Folder("resources")));
  EXPECT_TRUE(wizard.GetResourceRadio(0)->IsSelected());
  EXPECT_EQ(mRoot->File("resources"), PathText(wizard.GetImported()[0].GetAllResourcesFolder()));
  EXPECT_TRUE(wizard.GetNextButton()->IsEnabled());

  Next(wizard);
  EXPECT_EQ(Wizard::eResources, wizard.GetKind());
  EXPECT_EQ("Import Hot Folder: Importing Brochures Resources", TitleOf(wizard));
  GauTextGrid* grid = wizard.GetResourceGrid();
  ASSERT_GE(grid->GetRowCount(), 1);
  // Column 0 has the kind of the resource and column 1 its name. The name must have been read from
  // the profile inside the export, or the placeholder would stand here.
  EXPECT_EQ(u"PDF Profile", grid->GetCellText(0, 0));
  EXPECT_NE(u"(name unknown)", grid->GetCellText(0, 1));

  Next(wizard);
  EXPECT_EQ(Wizard::eFolders, wizard.GetKind());
  EXPECT_EQ(u"Import", wizard.GetNextButton()->GetText());
  const auto& rows = wizard.GetFolderRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(41001882, rows.front().label) << "the input folder comes first";
  ASSERT_EQ(static_cast<int32_t>(rows.size()), wizard.GetFolderModel()->GetSize());
  // The text of the Create column is the row's label number, the same number by which CreateBox
  // finds the box.
  EXPECT_EQ("41001882", FolderText(wizard, 0, Wizard::eCreateColumn));
  EXPECT_EQ("Input", FolderText(wizard, 0, Wizard::eTypeColumn));
  EXPECT_EQ(mRoot->File("hf/Brochures/in"), FolderText(wizard, 0, Wizard::ePathColumn));
  EXPECT_EQ(41001877, rows.back().label);
  EXPECT_EQ(u"Create", wizard.GetFolderList()->GetHeader()->GetColumnTitle(Wizard::eCreateColumn));
  // Export created these directories, so there is nothing left to create: each box is on to show
  // that the folder exists, and disabled because there is no choice.
  for (const auto& row : rows) {
    NimUIPaneCheckBox* box = CreateBox(wizard, row.label);
    ASSERT_NE(nullptr, box) << row.label;
    EXPECT_TRUE(box->IsChecked()) << row.label << " exists";
    EXPECT_FALSE(box->GetEnabledFlag()) << row.label << " exists";
  }

  Next(wizard);
  EXPECT_EQ(Wizard::eImporting, wizard.GetKind());
  EXPECT_EQ("Import Hot Folder", TitleOf(wizard));
  Work(wizard);
  EXPECT_EQ(Wizard::eDone, wizard.GetKind());
  EXPECT_EQ("Hot folder Brochures has been imported", TextOf(wizard.GetSummaryText()));
  EXPECT_EQ("Open hot folder editor", TextOf(wizard.GetOpenEditorsCheckBox()));
  EXPECT_TRUE(wizard.GetOpenEditors()) << "a single import opens its editor unless told otherwise";
  EXPECT_EQ(u"OK", wizard.GetNextButton()->GetText());
  // The import has been carried out by now, so there is nothing left to cancel.
  EXPECT_FALSE(wizard.GetCancelButton()->IsEnabled());
}

TEST_F(ImportWizardTest, FilesThatCannotBeImportedAreListedByReason) {
  const std::string plain = mRoot->File("plain.chf");
  {
    // The stream is a temporary that closes at the end of this statement, so the note is complete
    // when the zip takes it in. The block around it ends the life of zip before the wizard opens
    // the file.
    std::ofstream(mRoot->File("note.txt")) << "note";
    GQXMTZipFile zip(MakePath(plain));
    ASSERT_TRUE(zip.AddFileToZip(MakePath(mRoot->File("note.txt")), MakePath("Other/note.txt")));
  }
  // The readable file stands between the missing ones on purpose: the page has to group by reason,
  // not by the order of the files.
  mPaths = {MakePath(mRoot->File("gone-1.chf")), MakePath(plain), MakePath(mRoot->File("gone-2.chf")),
            MakePath(mRoot->File("gone-3.chf"))};
  Wizard wizard(nullptr, mPaths);
  EXPECT_EQ("Import Hot Folder: Importing 4 Files", TitleOf(wizard));
  Work(wizard);
  EXPECT_EQ(0, wizard.GetImported().Count());
  EXPECT_EQ(3, wizard.CountSteps()) << "reading, the error page, done";
  ASSERT_EQ(Wizard::eNotImported, wizard.GetKind());
  // The texts come in threes: the file names, the reason and an empty line before the next group.
  // The three missing files share the heading at index 3 and the reason at index 4.
  EXPECT_EQ("Could not import plain.chf:", TextOf(wizard.GetNotImportedText(0)));
  EXPECT_EQ("Not an Corvane Hot Folder", TextOf(wizard.GetNotImportedText(1)));
  EXPECT_EQ("", TextOf(wizard.GetNotImportedText(2)));
  EXPECT_EQ("Could not import gone-1.chf, gone-2.chf, gone-3.chf:", TextOf(wizard.GetNotImportedText(3)));
  EXPECT_EQ("Read access denied", TextOf(wizard.GetNotImportedText(4)));
  EXPECT_FALSE(wizard.GetPreviousButton()->IsEnabled());

  Next(wizard);
  EXPECT_EQ(Wizard::eDone, wizard.GetKind());
  // With nothing to import the wizard goes from the error page straight to the summary, and hides
  // the offer to open editors.
  EXPECT_EQ("There were no hot folders to be imported", TextOf(wizard.GetSummaryText()));
  EXPECT_FALSE(wizard.GetOpenEditorsCheckBox()->GetVisibleFlag());
  EXPECT_FALSE(wizard.GetOpenEditors());
}

TEST_F(ImportWizardTest, AnExportThatLostItsProfileIsImportedWithAWarningPage) {
  // The export packed again without its PDF profile.
  const std::string whole = Export("Leaflets");
  const std::string unpacked = mRoot->File("unpacked");
  ASSERT_TRUE(GQXMTZipFile(MakePath(whole)).Unzip(MakePath(unpacked)));
  // Takes the profile out of the unpacked export. The rest is packed again under the same top
  // folder "HotfolderExport", so the file is still recognised as an export and merely lacks a
  // part.
  fs::remove_all(unpacked + "/HotfolderExport/Mutators");
  const std::string partial = mRoot->File("exports/Leaflets without profile.chf");
  {
    GQXMTZipFile zip(MakePath(partial));
    ASSERT_TRUE(zip.AddFolderToZip(MakePath(unpacked + "/HotfolderExport"), MakePath("HotfolderExport")));
    // The archive is closed explicitly, so that its result can be checked, before the wizard reads
    // it.
    ASSERT_TRUE(zip.CloseZip());
  }
  mPaths = {MakePath(partial)};
  Wizard wizard(nullptr, mPaths);
  Work(wizard);
  ASSERT_EQ(1, wizard.GetImported().Count());
  // Seven steps: reading, the warning page, the three pages of the hot folder, importing and the
  // summary.
  EXPECT_EQ(1 + 1 + 3 + 2, wizard.CountSteps());
  ASSERT_EQ(Wizard::eImportedWithLosses, wizard.GetKind());
  EXPECT_EQ(
      "Leaflets without profile.chf cannot be fully understood by this version of the software. The hot "
      "folder will be imported but some settings will be lost.",
      TextOf(wizard.GetLossesText()));
  Next(wizard);
  EXPECT_EQ(Wizard::eResourceLocation, wizard.GetKind());
  // The warning page is behind the user once it has been read. The first page of the hot folder
  // does not lead back to it.
  EXPECT_FALSE(wizard.GetPreviousButton()->IsEnabled());
}

TEST_F(ImportWizardTest, NextWaitsForAnAbsoluteResourceFolderAndABaseFolderToRemapTo) {
  mPaths = {MakePath(Export("Flyers"))};
  Wizard wizard(nullptr, mPaths);
  Work(wizard);
  ASSERT_EQ(Wizard::eResourceLocation, wizard.GetKind());
  TypeInto(wizard.GetResourceField(0), Wide(Folder("resources")));
  EXPECT_TRUE(wizard.GetNextButton()->IsEnabled());
  // Each radio button has its own field. Changing the choice makes the empty second field count,
  // so Next goes off although the first field is still filled.
  Press(wizard.GetResourceRadio(1));
  EXPECT_TRUE(wizard.GetImported()[0].GetSaveOnlyMissingResources());
  EXPECT_FALSE(wizard.GetNextButton()->IsEnabled()) << "the second field is empty";
  TypeInto(wizard.GetResourceField(1), u"relative");
  EXPECT_FALSE(wizard.GetNextButton()->IsEnabled());
  // Despite its name this directory exists, as Folder creates it. What the check needs is an
  // absolute path in place of "relative".
  TypeInto(wizard.GetResourceField(1), Wide(Folder("missing")));
  EXPECT_TRUE(wizard.GetNextButton()->IsEnabled());

  Next(wizard);
  Next(wizard);
  ASSERT_EQ(Wizard::eFolders, wizard.GetKind());
  EXPECT_TRUE(wizard.GetPreviousButton()->IsEnabled());
  Press(wizard.GetRemapCheckBox());
  EXPECT_TRUE(wizard.GetImported()[0].GetRemapBaseFolder());
  // Ticking the box without naming a new base folder leaves the page incomplete, so Next has to
  // wait.
  EXPECT_FALSE(wizard.GetNextButton()->IsEnabled());

  // Remapped to a new, empty base folder, the folders no longer exist and may be created.
  NimUITestFileBrowserImp::ScriptChoice({Wide(Folder("elsewhere"))});
  Press(wizard.GetBaseBrowse());
  EXPECT_EQ(mRoot->File("elsewhere"), PathText(wizard.GetImported()[0].GetNewBaseFolder()));
  EXPECT_EQ(u"Change Base Folder", NimUITestFileBrowserImp::GetShown().back().request.title);
  EXPECT_TRUE(wizard.GetNextButton()->IsEnabled());
  Press(wizard.GetPreviousButton());
  EXPECT_EQ(Wizard::eResources, wizard.GetKind());
}

TEST_F(ImportWizardTest, AMissingAbsoluteFolderOffersAnUncheckedCreateBoxThatSetsTheFlag) {
  mPaths = {MakePath(Export("Posters"))};
  // Removed after the export, so the definition in the file still names the folder while the disk
  // no longer has it.
  fs::remove_all(mRoot->File("hf/Posters/error"));
  Wizard wizard(nullptr, mPaths);
  Work(wizard);
  TypeInto(wizard.GetResourceField(0), Wide(Folder("resources")));
  Next(wizard);
  Next(wizard);
  ASSERT_EQ(Wizard::eFolders, wizard.GetKind());
  const Wizard::FolderRow* errorRow = nullptr;
  for (const auto& row : wizard.GetFolderRows())
    if (row.type == 3) errorRow = &row;
  ASSERT_NE(nullptr, errorRow);
  NimUIPaneCheckBox* box = CreateBox(wizard, errorRow->label);
  ASSERT_NE(nullptr, box);
  // A missing folder with an absolute path is left to the user: the box can be used but starts
  // unchecked. A missing relative folder starts checked instead, as the test after this one shows.
  EXPECT_TRUE(box->GetEnabledFlag());
  EXPECT_FALSE(box->IsChecked());
  Press(box);
  // Flags are kept by folder type, so 3 is the processed documents folder for the error outcome, 3
  // / 3 = 1 and 3 % 3 = 0.
  EXPECT_TRUE(wizard.GetImported()[0].GetCreateFlag(3));
  EXPECT_TRUE(box->IsChecked());
}

TEST_F(ImportWizardTest, ARelativeFolderIsCreatedUnderTheBaseFolderItIsRemappedTo) {
  mPaths = {MakePath(Export("Relative", true))};
  Wizard wizard(nullptr, mPaths);
  Work(wizard);
  TypeInto(wizard.GetResourceField(0), Wide(Folder("resources")));
  Next(wizard);
  Next(wizard);
  ASSERT_EQ(Wizard::eFolders, wizard.GetKind());
  const auto& rows = wizard.GetFolderRows();
  // The row number is needed as well as the label: the model is read by row, the Create box by
  // label.
  int32_t errorRow = 0;
  while (errorRow < static_cast<int32_t>(rows.size()) && rows[static_cast<size_t>(errorRow)].type != 3) ++errorRow;
  ASSERT_LT(errorRow, static_cast<int32_t>(rows.size()));
  const int32_t label = rows[static_cast<size_t>(errorRow)].label;
  EXPECT_EQ("./error/out", FolderText(wizard, errorRow, Wizard::ePathColumn));
  NimUIPaneCheckBox* box = CreateBox(wizard, label);
  ASSERT_NE(nullptr, box);
  EXPECT_TRUE(box->GetEnabledFlag());
  EXPECT_TRUE(box->IsChecked()) << "a relative folder is created by default";

  // Under the new base folder the folder exists already: its box is redrawn on and disabled.
  Folder("moved/error/out");
  // Typing a base folder switches remapping on by itself, so the box is not pressed here.
  TypeInto(wizard.GetBaseField(), Wide(mRoot->File("moved")));
  EXPECT_TRUE(wizard.GetRemapCheckBox()->IsChecked());
  EXPECT_TRUE(wizard.GetImported()[0].GetRemapBaseFolder());
  // The box is fetched again after the base folder changed, because the list is redrawn and the
  // earlier pointer may no longer be the one on show.
  box = CreateBox(wizard, label);
  ASSERT_NE(nullptr, box);
  EXPECT_FALSE(box->GetEnabledFlag());
  EXPECT_TRUE(box->IsChecked());
  Next(wizard);
  Work(wizard);
  ASSERT_EQ(Wizard::eDone, wizard.GetKind());
  EXPECT_TRUE(fs::is_directory(mRoot->File("moved/error/out")));
  // The folder under "moved" was there before the import, so this is the check that tells where
  // the wizard resolved the relative path: nothing may appear under the old base folder.
  EXPECT_FALSE(fs::exists(mRoot->File("hf/Relative/error/out")));
}

TEST_F(ImportWizardTest, TheOpenEditorsChoicePersistsSeparatelyForOneAndForSeveral) {
  mPaths = {MakePath(Export("One"))};
  {
    Wizard wizard(nullptr, mPaths);
    Work(wizard);
    TypeInto(wizard.GetResourceField(0), Wide(Folder("resources")));
    // Three steps lead from the resource location over the resources and the folders into the
    // import.
    for (int i = 0; i < 3; ++i) Next(wizard);
    Work(wizard);
    ASSERT_EQ(Wizard::eDone, wizard.GetKind());
    Press(wizard.GetOpenEditorsCheckBox());
    EXPECT_FALSE(wizard.GetOpenEditors());
  }
  // Read after the block has ended the wizard. The key for a single import ends in 1, and the
  // unticked box is stored there as "0".
  EXPECT_EQ("0", Utf8(GStringToWString(GPrefs::GetValueAt(GPrefs::kUserLevel, GBuffer("ImportHFWizard"),
                                                          GBuffer("OpenHFEditorAfterClose1")))));
  mPaths = {MakePath(Export("Two")), MakePath(Export("Three"))};
  Wizard wizard(nullptr, mPaths);
  Work(wizard);
  ASSERT_EQ(2, wizard.GetImported().Count());
  EXPECT_EQ("Import Hot Folder: Importing Two (1 of 2) ", TitleOf(wizard));
  // The three pages are repeated for each hot folder, and just the last Next of the second pass
  // starts the import, for both at once.
  for (int page = 0; page < 2; ++page) {
    TypeInto(wizard.GetResourceField(0), Wide(Folder("resources")));
    for (int i = 0; i < 3; ++i) Next(wizard);
  }
  Work(wizard);
  ASSERT_EQ(Wizard::eDone, wizard.GetKind());
  EXPECT_EQ("The hot folders have been imported", TextOf(wizard.GetSummaryText()));
  EXPECT_EQ("Open all 2 hot folder editors", TextOf(wizard.GetOpenEditorsCheckBox()));
  EXPECT_FALSE(wizard.GetOpenEditors()) << "several imports open no editors unless told";
}

TEST_F(ImportWizardTest, CancelOnALaterHotFolderCanKeepTheOnesAlreadyConfigured) {
  mPaths = {MakePath(Export("First")), MakePath(Export("Second"))};
  Wizard wizard(nullptr, mPaths);
  Work(wizard);
  TypeInto(wizard.GetResourceField(0), Wide(Folder("resources")));
  for (int i = 0; i < 3; ++i) Next(wizard);
  ASSERT_EQ(Wizard::eResourceLocation, wizard.GetKind());
  // The first page of the first hot folder has nothing before it, but here Previous leads back to
  // the pages of the first one.
  EXPECT_TRUE(wizard.GetPreviousButton()->IsEnabled()) << "the second hot folder can go back";

  // The first answer closes the question and leaves the wizard on its page, which shows that the
  // question alone changes nothing.
  AnswerAlert(FourCharCode("cncl"));  // "Return to wizard"
  Press(wizard.GetCancelButton());
  EXPECT_EQ((std::vector<std::string>{
                "Canceling Import Wizard|Do you wish to import the hot folders you already configured?"}),
            TakeAlerts());
  EXPECT_EQ(Wizard::eResourceLocation, wizard.GetKind());

  AnswerAlert(FourCharCode("yes "));
  Press(wizard.GetCancelButton());
  // Answering yes drops the hot folder still being configured, keeps "First" and goes straight to
  // the import without its remaining pages.
  ASSERT_EQ(1, wizard.GetImported().Count());
  EXPECT_EQ("First", Utf8(GStringToWString(wizard.GetImported()[0].GetName())));
  EXPECT_EQ(Wizard::eImporting, wizard.GetKind());
  Work(wizard);
  EXPECT_EQ(Wizard::eDone, wizard.GetKind());
}

TEST_F(ImportWizardTest, RunningTheWizardReturnsItsDefinitionsAndCancelReturnsNone) {
  GTable<GQXMTExpandedHotfolder> definitions;
  // The table starts with an entry and the flag with true, so the run without files has to reset
  // both. Results of an earlier call must not be left in them.
  definitions.Append(GQXMTExpandedHotfolder());
  bool openEditors = true;
  RunImportWizard(nullptr, {}, definitions, openEditors);
  EXPECT_FALSE(openEditors);
  EXPECT_EQ(0, definitions.Count());

  const std::vector<GPathName> paths = {MakePath(Export("Modal"))};
  // The wizard runs modally inside RunImportWizard, so its whole walk has to happen in this
  // callback. The last Next, on the summary page, closes it and lets the call return.
  NimUITestAnswerer::AnswerWith([this](NimUIWindow* window) {
    auto* wizard = dynamic_cast<Wizard*>(window);
    ASSERT_NE(nullptr, wizard);
    Work(*wizard);
    TypeInto(wizard->GetResourceField(0), Wide(Folder("resources")));
    for (int i = 0; i < 3; ++i) Next(*wizard);
    Work(*wizard);
    Next(*wizard);
  });
  RunImportWizard(nullptr, paths, definitions, openEditors);
  EXPECT_TRUE(openEditors);
  ASSERT_EQ(1, definitions.Count());
  EXPECT_EQ("Modal", Utf8(GStringToWString(definitions[0].GetName())));
  // The application must be free for input again once the modal wizard has gone.
  EXPECT_FALSE(mApplication->IsBlocked());

  // Cancel, and the close box before the last page, import nothing.
  NimUITestAnswerer::AnswerWithButton(Wizard::kCancel);
  RunImportWizard(nullptr, paths, definitions, openEditors);
  EXPECT_FALSE(openEditors);
  EXPECT_EQ(0, definitions.Count());
  // Two answers are queued for one wizard: the first lets the reading finish and leaves it open,
  // the second uses the close box on a page before the summary.
  NimUITestAnswerer::AnswerWith([this](NimUIWindow* window) { Work(*dynamic_cast<Wizard*>(window)); });
  NimUITestAnswerer::AnswerWithCloseBox();
  RunImportWizard(nullptr, paths, definitions, openEditors);
  EXPECT_EQ(0, definitions.Count());
  // Both answers must have been used. One left over would mean that the wizard closed before the
  // close box was tried.
  EXPECT_EQ(0u, NimUITestAnswerer::CountScripted());
}

}  // namespace
