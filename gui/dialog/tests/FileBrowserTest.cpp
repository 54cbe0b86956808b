/*
 * Runs the file browser and its filter against a scripted chooser instead of a real dialog. A
 * browser test scripts a choice or a cancel first, then calls the browser, then checks the request
 * the test back end recorded and the selection the browser reports. Requests are recorded in call
 * order and read by position, so an added chooser call shifts the later ones. The two filter tests
 * need no chooser; they share the file type registry and clear it at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/dialog/FileFilter.h"
#include "gui/dialog/NimUIFileBrowser.h"
#include "gui/dialog/NimUIFileBrowserImp.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/window/NimUIWindowImp.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/filetype/NoxFileType.h"
#include "testing/TempFolder.h"

using NimSys::FourCharCode;
using NimSys::NoxFileSpec;
using NimSys::NoxFileType;

namespace {
using FileBrowserTest = NimUITestFixture;

// An empty extension list is allowed and gives a type with a description but no patterns.
NoxFileType MakeType(const char16_t* description, std::vector<const char*> extensions) {
  NoxFileType type;
  type.setDescription(description);
  for (const char* extension : extensions) type.addExtension(extension);
  return type;
}

// Reads the path from a copy, so the caller's spec stays as it is.
std::u16string PathOf(const NoxFileSpec& spec) {
  NoxFileSpec copy(spec);
  std::u16string path;
  copy.getPath(path);
  return path;
}

// Text (txt, log) and All Files (*).
FileFilter* TextAndAllFiles() {
  // The order matters: Text becomes index 0 (kCustomBase) and All Files index 1 (kCustomBase + 1),
  // and the tests rely on both.
  auto* filter = new FileFilter();
  filter->AddCustomType(MakeType(u"Text", {"txt", "log"}));
  filter->AddCustomType(MakeType(u"All Files", {"*"}));
  return filter;
}

// Only the last path part decides whether an extension is present. A trailing dot counts as none
// and is not doubled, the dot in the folder v1.2 is ignored, and csv is kept although Text does
// not list it. Under All Files the only extension is the wildcard, so nothing is added.
TEST_F(FileBrowserTest, ASavedNameWithoutAnExtensionTakesTheChosenTypesFirstOne) {
  struct Case {
    const char16_t* typed;
    int32_t type;
    const char16_t* saved;
  };
  const Case cases[] = {{u"/data/report", 0, u"/data/report.txt"},
                        {u"/data/report.", 0, u"/data/report.txt"},
                        {u"/data/report.csv", 0, u"/data/report.csv"},
                        {u"/data/v1.2/report", 0, u"/data/v1.2/report.txt"},
                        {u"/data/report", 1, u"/data/report"}};
  for (const Case& c : cases) {
    NimUIFileBrowser browser;
    browser.SetFileFilter(TextAndAllFiles());
    // The script must be in place before SaveFile runs, since the chooser answers from it during
    // that call.
    NimUITestFileBrowserImp::ScriptChoice({c.typed}, c.type);
    browser.SaveFile("Save the report as", u"report");
    // The label is the first five characters, narrowed one by one, so a typed path needs at least
    // five ASCII characters.
    ASSERT_EQ(1, browser.GetSelectedCount()) << std::string(c.typed, c.typed + 5);
    NoxFileSpec saved;
    EXPECT_TRUE(browser.GetSelectedFile(0, &saved));
    EXPECT_EQ(std::u16string(c.saved), PathOf(saved));
    // The type index picked in the chooser comes back as a filter selection: index 1 gives
    // kCustomBase + 1.
    EXPECT_EQ(FileFilter::kCustomBase + static_cast<uint32_t>(c.type), browser.GetFileFilter()->GetSelection());
  }
  // Without a filter the name stays as typed.
  NimUIFileBrowser plain;
  // Index 0 refers to no type here, so there is no extension to take.
  NimUITestFileBrowserImp::ScriptChoice({u"/data/report"}, 0);
  plain.SaveFile("Save", u"report");
  NoxFileSpec saved;
  ASSERT_TRUE(plain.GetSelectedFile(0, &saved));
  EXPECT_EQ(u"/data/report", PathOf(saved));
}

TEST_F(FileBrowserTest, TheChooserGetsTheTextsTypesAndFlagsAndTheOtherWindowsAreOffMeanwhile) {
  auto* main = new NimUIWindow(0, FourCharCode("main"));
  auto* disabled = new NimUIWindow(0, FourCharCode("off "));
  // Turned off before the run to show that the browser restores the earlier state instead of
  // enabling every window afterwards.
  disabled->GetImp()->SetEnabled(false);
  NimUIFileBrowser browser(5);
  auto* filter = TextAndAllFiles();
  // Without a description the patterns alone serve as the display text; the type after it is the
  // reverse, a description without patterns.
  filter->AddCustomType(MakeType(u"", {"pdf"}));
  filter->AddCustomType(MakeType(u"Anything", {}));
  // Preselects All Files, which the request must report as initial type 1.
  filter->SetSelection(FileFilter::kCustomBase + 1);
  browser.SetFileFilter(filter);
  NimUITestFileBrowserImp::ScriptChoice({u"/data/report.txt"}, 0);
  browser.SaveFile("Save the report", u"report.txt", mApplication.get());
  ASSERT_EQ(1u, NimUITestFileBrowserImp::GetShown().size());
  // This reference is read only before the next chooser call adds a record; later records are
  // fetched anew.
  const NimUITestFileBrowserImp::Shown& shown = NimUITestFileBrowserImp::GetShown()[0];
  EXPECT_EQ(NimUIFileBrowserImp::kSaveFile, shown.request.kind);
  EXPECT_EQ(u"Save the report", shown.request.title);
  EXPECT_EQ(u"report.txt", shown.request.initialName);
  EXPECT_TRUE(shown.request.confirmReplacing);
  EXPECT_FALSE(shown.request.multipleSelection);
  EXPECT_EQ(1, shown.request.initialType);
  ASSERT_EQ(4u, shown.request.types.size());
  EXPECT_EQ(u"Text (*.txt; *.log)", shown.request.types[0].display);
  EXPECT_EQ(u"*.txt;*.log", shown.request.types[0].patterns);
  EXPECT_EQ(u"All Files (*.*)", shown.request.types[1].display);
  EXPECT_EQ(u"*.pdf", shown.request.types[2].display);
  EXPECT_EQ(u"Anything", shown.request.types[3].display);
  EXPECT_EQ(u"", shown.request.types[3].patterns);
  // Counted while the chooser was up: the main window had been switched off for the run and the
  // other one was off already.
  EXPECT_EQ(0, shown.enabledWindows);
  EXPECT_TRUE(main->GetImp()->IsEnabled());
  EXPECT_FALSE(disabled->GetImp()->IsEnabled());
  // The modal state the run began ended with the chooser.
  EXPECT_FALSE(mApplication->IsBlocked());
  // The scripted type index 0 replaced the earlier selection of kCustomBase + 1.
  EXPECT_EQ(FileFilter::kCustomBase, filter->GetSelection());
  EXPECT_EQ(u"Save the report", browser.GetTitle());

  // Both settings stay with the browser: the first shows in the next request, the second in the
  // save after it.
  browser.SetMultipleSelection(true);
  browser.SetAskBeforeReplacing(false);
  NimUITestFileBrowserImp::ScriptChoice({u"/data/a.txt", u"/data/b", u"/data/c.log"}, 0);
  browser.OpenFiles("Open", nullptr);
  EXPECT_TRUE(NimUITestFileBrowserImp::GetShown()[1].request.multipleSelection);
  // Several files come back as chosen: no extension is added to any of them.
  ASSERT_EQ(3, browser.GetSelectedCount());
  NoxFileSpec second;
  ASSERT_TRUE(browser.GetSelectedFile(1, &second));
  EXPECT_EQ(u"/data/b", PathOf(second));
  // No script is left for this call, yet the request is still recorded, which is all the next
  // check needs.
  browser.SaveFile("Save", u"x");
  EXPECT_FALSE(NimUITestFileBrowserImp::GetShown()[2].request.confirmReplacing);
}

TEST_F(FileBrowserTest, ACancelledChooserLeavesNothingSelected) {
  NimUIFileBrowser browser;
  // A first successful choice gives the cancelled run something to clear.
  NimUITestFileBrowserImp::ScriptChoice({u"/data/first.txt"});
  browser.OpenFiles("Open", nullptr);
  EXPECT_TRUE(browser.HasSelection());
  NimUITestFileBrowserImp::ScriptCancel();
  browser.OpenFiles("Open", nullptr);
  EXPECT_FALSE(browser.HasSelection());
  EXPECT_EQ(0, browser.GetSelectedCount());
  // A failed lookup must leave the caller's spec as it was, so it starts with a recognizable path.
  NoxFileSpec untouched("/keep/this.txt");
  EXPECT_FALSE(browser.GetSelectedFile(0, &untouched));
  EXPECT_EQ(u"/keep/this.txt", PathOf(untouched));
  // No script: the chooser is dismissed.
  browser.ChooseFolder("Folder", nullptr);
  EXPECT_FALSE(browser.HasSelection());
}

TEST_F(FileBrowserTest, FoldersAreChosenWithTheirStartingPlace) {
  TempFolder folder("qx-gui-browser");
  const std::string file = folder.File("start.txt");
  NoxFileSpec fileSpec(file.c_str());
  NoxFileSpec folderSpec(folder.Path().c_str());
  NimUIFileBrowser browser;
  NimUITestFileBrowserImp::ScriptChoice({u"/data/out"});
  browser.ChooseOrCreateFolder("Where to", &folderSpec);
  const NimUITestFileBrowserImp::Shown& shown = NimUITestFileBrowserImp::GetShown().back();
  EXPECT_EQ(NimUIFileBrowserImp::kChooseOrCreateFolder, shown.request.kind);
  // Widens the path byte by byte, which matches only while the temporary path is plain ASCII.
  EXPECT_EQ(std::u16string(folder.Path().begin(), folder.Path().end()), shown.request.initialFolder);
  EXPECT_EQ(u"", shown.request.initialName);
  ASSERT_EQ(1, browser.GetSelectedCount());
  NoxFileSpec chosen;
  browser.GetSelectedFile(0, &chosen);
  EXPECT_EQ(u"/data/out", PathOf(chosen));

  // A file as the starting place: its folder is shown and its name proposed.
  browser.SetDefaultLocation(fileSpec);
  // With null as the starting place the default location applies. The chooser is dismissed for
  // want of a script, but its request is recorded.
  browser.OpenFiles("Open", nullptr);
  EXPECT_EQ(std::u16string(folder.Path().begin(), folder.Path().end()),
            NimUITestFileBrowserImp::GetShown().back().request.initialFolder);
  EXPECT_EQ(u"start.txt", NimUITestFileBrowserImp::GetShown().back().request.initialName);
  // An empty spec takes the default location away again, so the next request names no folder.
  browser.SetDefaultLocation(NoxFileSpec());
  browser.ChooseFolder("Folder", nullptr);
  EXPECT_EQ(u"", NimUITestFileBrowserImp::GetShown().back().request.initialFolder);
  EXPECT_EQ(NimUIFileBrowserImp::kChooseFolder, NimUITestFileBrowserImp::GetShown().back().request.kind);
}

TEST(FileFilterTest, SelectionsThatNameNothingFallBackToNoFiltering) {
  // The registry outlives a single test, so types left by another one are removed first.
  NimSys::clearFileTypeRegistry();
  NimSys::registerFileType(FourCharCode("TEXT"), MakeType(u"Text", {"txt"}));
  FileFilter filter;
  filter.AddFileTypeId(FourCharCode("TEXT"));
  filter.AddCustomType(MakeType(u"Log", {"log"}));
  // A registered type is listed under its own code, while custom types are numbered from
  // kCustomBase.
  EXPECT_EQ((std::vector<uint32_t>{FourCharCode("TEXT"), FileFilter::kCustomBase}), filter.GetChoiceIds());
  struct Case {
    uint32_t selection;
    uint32_t kept;
  };
  // One custom type exists, so kCustomBase + 1 is out of range, and the PDF code was not added to
  // this filter; both end as 0.
  for (const Case& c :
       {Case{0, 0}, Case{FileFilter::kAllTypes, FileFilter::kAllTypes},
        Case{FourCharCode("TEXT"), FourCharCode("TEXT")}, Case{FileFilter::kCustomBase, FileFilter::kCustomBase},
        Case{FileFilter::kCustomBase + 1, 0}, Case{FourCharCode("PDF "), 0}}) {
    // Starts each case from a valid selection other than 0, so a fallback to 0 differs from a call
    // that changed nothing.
    filter.SetSelection(FileFilter::kAllTypes);
    filter.SetSelection(c.selection);
    EXPECT_EQ(c.kept, filter.GetSelection()) << c.selection;
  }
  filter.SetSelection(FileFilter::kCustomBase);
  ASSERT_NE(nullptr, filter.GetSelectedType());
  EXPECT_EQ(u"Log", filter.GetSelectedType()->description);
  filter.SetSelection(FourCharCode("TEXT"));
  EXPECT_EQ(u"Text", filter.GetSelectedType()->description);
  // All types together are not one type, so there is no single type to return.
  filter.SetSelection(FileFilter::kAllTypes);
  EXPECT_EQ(nullptr, filter.GetSelectedType());
  NimSys::clearFileTypeRegistry();
}

TEST(FileFilterTest, AcceptsByTheSelectedTypeAndAlwaysFolders) {
  NimSys::clearFileTypeRegistry();
  NimSys::registerFileType(FourCharCode("TEXT"), MakeType(u"Text", {"txt"}));
  TempFolder folder("qx-gui-filter");
  NoxFileSpec text(folder.File("notes.txt").c_str());
  // The upper-case extension checks that matching ignores case.
  NoxFileSpec log(folder.File("run.LOG").c_str());
  NoxFileSpec pdf(folder.File("paper.pdf").c_str());
  NoxFileSpec sub(folder.Path().c_str());
  NoxFileSpec nothing;

  FileFilter empty;
  // With no types added, even the all-types selection accepts everything, including an empty spec.
  empty.SetSelection(FileFilter::kAllTypes);
  EXPECT_TRUE(empty.Accepts(pdf));
  EXPECT_TRUE(empty.Accepts(nothing));

  FileFilter filter;
  filter.AddFileTypeId(FourCharCode("TEXT"));
  filter.AddCustomType(MakeType(u"Log", {"log"}));
  struct Case {
    uint32_t selection;
    bool text, log, pdf;
  };
  // Selection 0 does not filter, whereas all types means any type in the filter: txt and log pass
  // and pdf does not.
  for (const Case& c :
       {Case{0, true, true, true}, Case{FourCharCode("TEXT"), true, false, false},
        Case{FileFilter::kCustomBase, false, true, false}, Case{FileFilter::kAllTypes, true, true, false}}) {
    filter.SetSelection(c.selection);
    EXPECT_EQ(c.text, filter.Accepts(text)) << c.selection;
    EXPECT_EQ(c.log, filter.Accepts(log)) << c.selection;
    EXPECT_EQ(c.pdf, filter.Accepts(pdf)) << c.selection;
    EXPECT_TRUE(filter.Accepts(sub)) << c.selection;
    // An empty spec has no extension to match and is no folder, so it passes only when nothing is
    // filtered.
    EXPECT_EQ(c.selection == 0, filter.Accepts(nothing)) << c.selection;
  }
  NimSys::clearFileTypeRegistry();
}
}  // namespace
