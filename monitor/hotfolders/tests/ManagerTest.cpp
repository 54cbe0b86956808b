// The hot folder manager tool without a server: the list as the engine's callbacks shape it, the
// names it gives, the editors it hands out, and export files written and read back.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HotFolderTestSupport.h"
#include "base/signal/GLibrarySignals.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "monitor/hotfolders/GQXMTExpandedHotfolder.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/hotfolders/GQXMTZipFile.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"

namespace {

namespace fs = std::filesystem;

// Plays the engine's part by calling the manager's callbacks directly and records what the manager
// notifies. The manager is the process-wide tool that Start has set up, so it is fetched on each
// use and not stored.
class ManagerTest : public HotFolderToolsTest {
 protected:
  void SetUp() override {
    HotFolderToolsTest::SetUp();
    // Exports and imports do their work in this folder, which is where TempEntries looks for
    // leftovers.
    GetPrefsMgrTool()->SetTempProcessingFolder(Path(Folder("temp")));
    Manager().GSubject::Attach(&mEvents);
  }
  GQXMTHotFolderMgrTool& Manager() { return *GetHotFolderMgrTool(); }
  // The id identifies an entry and the prefix changes just its name, so pushing a known id again
  // is an update. The manager merges the table into its list, and entries not named in it stay.
  void Push(const std::vector<std::string>& ids, const std::string& prefix = "") {
    GQXMTHotFolderTable table;
    for (const std::string& id : ids) {
      GQXCDataExtended data = CleanDefinition(Root() + "/hf/" + id, prefix + id);
      table.emplace_back(GString::FromUTF8(id.c_str()), data);
    }
    Manager().UpdateHotFolders(table);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < Manager().GetCount(); ++i) names.push_back(Utf8(Manager().GetEntryEditor(i)->GetName()));
    return names;
  }
  // Empties the log as it reads it, so that each expectation covers the events since the previous
  // one.
  std::vector<int> Take() {
    std::vector<int> events = mEvents.mEvents;
    mEvents.mEvents.clear();
    return events;
  }
  EventLog mEvents;
};

TEST_F(ManagerTest, AnUpdatedEntryKeepsItsPlaceAndItsPendingCount) {
  Push({"a", "b", "c"});
  // An event about a single row is 12 plus its index: three new rows send 12, 13 and 14, and the
  // later changes to "b" in row 1 send 13.
  EXPECT_EQ((std::vector<int>{12, 13, 14}), Take());
  // The count is handed to the SOAP tool first. The manager picks it up on the repeater signal,
  // and only while it is active, which is why Activate and the signal follow.
  GQXMTSOAPTool::SoapMethodUpdatePendingFiles(GString("b"), 4);
  Manager().Activate();
  GSendRepeaterSignal();
  EXPECT_EQ(std::vector<int>{13}, Take());
  EXPECT_EQ(4, Manager().GetPendingFiles(1));
  GSendRepeaterSignal();
  EXPECT_TRUE(Take().empty()) << "an unchanged count sends nothing";
  Push({"b"}, "renamed ");
  EXPECT_EQ(std::vector<int>{13}, Take());
  EXPECT_EQ((std::vector<std::string>{"a", "renamed b", "c"}), Names());
  EXPECT_EQ(4, Manager().GetPendingFiles(1));
  Manager().Deactivate();
  // The new count of 9 is delivered after Deactivate, so the row goes on showing 4.
  GQXMTSOAPTool::SoapMethodUpdatePendingFiles(GString("b"), 9);
  GSendRepeaterSignal();
  EXPECT_EQ(4, Manager().GetPendingFiles(1)) << "not followed while the view is away";
}

TEST_F(ManagerTest, RemovedEntriesLeaveWithOneNotificationAndTheEditorMapFollows) {
  Push({"a", "b", "c", "d", "e"});
  // OpenEditor hands over ownership and the manager remembers the serial. The editors sit on rows
  // 1 and 3, which will be removed, and on row 4, which will move.
  std::unique_ptr<GQXMTHotFolderEditor> one(Manager().OpenEditor(1));
  std::unique_ptr<GQXMTHotFolderEditor> three(Manager().OpenEditor(3));
  std::unique_ptr<GQXMTHotFolderEditor> four(Manager().OpenEditor(4));
  Take();
  GTable<GString> ids;
  ids.Append(GString("zzz"));
  Manager().RemoveHotFolderData(ids);
  EXPECT_TRUE(Take().empty()) << "ids not in the list change nothing";
  // The ids are out of list order and "zzz" is still among them. Neither may disturb the removal,
  // which sends a single 10 for both rows.
  ids.Append(GString("d"));
  ids.Append(GString("b"));
  Manager().RemoveHotFolderData(ids);
  EXPECT_EQ(std::vector<int>{10}, Take());
  EXPECT_EQ((std::vector<std::string>{"a", "c", "e"}), Names());
  // Row 4 had two removed rows above it, so its editor now maps to 4 - 2 = 2. The editors of the
  // removed rows map to -1.
  EXPECT_EQ(2, Manager().GetEditorEntry(four->GetSerial()));
  EXPECT_EQ(-1, Manager().GetEditorEntry(one->GetSerial()));
  EXPECT_EQ(-1, Manager().GetEditorEntry(three->GetSerial()));
}

TEST_F(ManagerTest, NamesAreMadeFreeAgainstTheListAndTheNamesOfTheSameCommand) {
  // The names leave gaps on purpose: there is a "Prepress copy" and a "Prepress copy 3" but no 1
  // or 2 between them.
  Push({"New hot folder", "New hot folder 2", "Press 7", "Prepress", "Prepress copy", "Prepress copy 3", "Prepress 3",
        "A"});
  struct Case {
    bool copy;
    const char* name;
    const char* expected;
  };
  // An empty name starts from "New hot folder", and as that and number 2 are taken it gets 3.
  // Copying "Prepress" finds "Prepress copy" taken and uses the free 1. A number after "copy" is
  // counted up, 3 to 4, but the 3 of "Prepress 3" belongs to the name and is kept. A name not in
  // use stays as it is, even for a copy.
  const Case cases[] = {
      {false, "", "New hot folder 3"},
      {false, "Press 7", "Press 8"},
      {false, "Unused", "Unused"},
      {true, "Prepress", "Prepress copy 1"},
      {true, "Prepress copy 3", "Prepress copy 4"},
      {true, "Prepress 3", "Prepress 3 copy"},
      {true, "Fresh", "Fresh"},
  };
  for (const Case& c : cases) {
    GQXCDataExtended definition;
    definition.SetName(GString(c.name));
    GTable<GString> used;
    if (c.copy)
      Manager().MakeCopyName(definition, used);
    else
      Manager().MakeUniqueName(definition, used);
    EXPECT_EQ(c.expected, Utf8(definition.GetName())) << c.name;
    // The chosen name is entered in the table even when it was left unchanged, so the next
    // definition of the same command cannot take it.
    EXPECT_EQ(1, used.Count());
  }
  GTable<GString> used;
  GQXCDataExtended first;
  GQXCDataExtended second;
  first.SetName(GString("A"));
  second.SetName(GString("A"));
  Manager().MakeCopyName(first, used);
  // The list still holds just "A", as nothing was pushed in between. "A copy" is known to be taken
  // from the used table alone, which leads to "A copy 1".
  Manager().MakeCopyName(second, used);
  EXPECT_EQ("A copy", Utf8(first.GetName()));
  EXPECT_EQ("A copy 1", Utf8(second.GetName()));
}

TEST_F(ManagerTest, RowsShowStatusPriorityNameAndPendingFiles) {
  GQXMTHotFolderTable table;
  GQXCDataExtended stopped = CleanDefinition(Root() + "/hf/s", "Stopped");
  stopped.SetActive(false);
  stopped.SetPriority(GQXCDataExtended::kPriorityHigh);
  table.emplace_back(GString("s"), stopped);
  Manager().UpdateHotFolders(table);
  GTable<GString> texts;
  Manager().GetRowTexts(0, texts);
  // An assertion and not an expectation, since the lines below index the table.
  ASSERT_EQ(4, texts.Count());
  EXPECT_EQ("Stop", Utf8(texts[0]));
  EXPECT_EQ("+", Utf8(texts[1]));
  EXPECT_EQ("Stopped", Utf8(texts[2]));
  EXPECT_EQ("0", Utf8(texts[3]));
}

TEST_F(ManagerTest, WithoutAnEngineSubmittingFailsAndTheEditorKeepsItsHotFolder) {
  Push({"a"});
  std::unique_ptr<GQXMTHotFolderEditor> editor(Manager().OpenEditor(0));
  editor->SetDescription(GString("edited"));
  GString error;
  EXPECT_FALSE(Manager().SubmitEditor(editor.get(), error));
  EXPECT_EQ("Failed to add or update the hot folder", Utf8(error));
  // OK pressed again after the failure edits the same hot folder; it never becomes a new one.
  EXPECT_EQ(0, Manager().GetEditorEntry(editor->GetSerial()));
  EXPECT_FALSE(Manager().SubmitEditor(editor.get(), error));
  EXPECT_EQ(0, Manager().GetEditorEntry(editor->GetSerial()));
  // The edit was never accepted, so the row keeps the empty description it had.
  EXPECT_EQ("", Utf8(Manager().GetEntryEditor(0)->GetDescription())) << "the list waits for the engine";
  Manager().ReleaseEditor(editor->GetSerial(), error);
  EXPECT_EQ(-1, Manager().GetEditorEntry(editor->GetSerial()));

  GQXMTExpandedHotfolder imported;
  imported.SetName(GString("Imported"));
  std::unique_ptr<GQXMTHotFolderEditor> importedEditor(Manager().OpenImportedEditor(imported));
  // Releasing an imported editor that was never submitted still tries to add its hot folder. With
  // no engine that fails, and the message comes back through error.
  Manager().ReleaseEditor(importedEditor->GetSerial(), error);
  EXPECT_EQ("Failed to add or update the hot folder", Utf8(error)) << "a cancelled import is still added";
  std::unique_ptr<GQXMTHotFolderEditor> plain(Manager().OpenEditor(0));
  // The string still holds the failure of the import, so the empty text shows that releasing an
  // ordinary editor clears it and submits nothing.
  Manager().ReleaseEditor(plain->GetSerial(), error);
  EXPECT_EQ("", Utf8(error));
}

class ExportTest : public ManagerTest {
 protected:
  std::vector<std::string> Unpacked(const std::string& archive) {
    const std::string folder = Folder("unpacked");
    // Removes what an earlier call unpacked, so the result lists the files of this archive alone.
    fs::remove_all(folder);
    GQXMTZipFile zip(Path(archive));
    EXPECT_TRUE(zip.Unzip(Path(folder)));
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path().string().substr(folder.size() + 1));
    std::sort(files.begin(), files.end());
    return files;
  }
  std::vector<std::string> TempEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Root() + "/temp")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ExportTest, AnExportReadsBackWithItsResourcesAndLeavesNoWorkFolder) {
  GQXMTHotFolderTable table;
  GQXCDataExtended data = CleanDefinition(Root() + "/hf/x", "Exported");
  data.AddActionList(Path(std::string(QX_RESOURCES_DIR) + "/Action Lists/Set title.qxactions"));
  table.emplace_back(GString("x"), data);
  Manager().UpdateHotFolders(table);
  const std::string target = Root() + "/exports/x.chf";
  // The target already exists with 100000 other bytes, so the export has to replace a file, and
  // leftovers of the old content would show when it is read back.
  WriteFile(target, std::string(100000, 'o'));
  EXPECT_EQ(0, Manager().ExportHotFolder(0, Path(target)));
  EXPECT_TRUE(TempEntries().empty()) << "the work folder and the archive's folder are gone";
  const std::vector<std::string> files = Unpacked(target);
  EXPECT_NE(std::find(files.begin(), files.end(), "HotfolderExport/HFDefinition.txt"), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(), "HotfolderExport/Mutators/Maximum PDF 1.4.qxprofile"), files.end());
  EXPECT_EQ(std::find_if(files.begin(), files.end(),
                         [](const std::string& f) { return f.find(".zip") != std::string::npos; }),
            files.end())
      << "the archive never packs itself";

  GQXMTExpandedHotfolder imported;
  EXPECT_EQ(0, Manager().ImportHotFolder(Path(target), imported));
  EXPECT_EQ("Exported", Utf8(imported.GetName()));
  // Resource paths of an imported definition are relative to its import folder, which is why the
  // next check joins the two. The unpacked files have to stay on disk after the import for those
  // paths to work.
  EXPECT_EQ("Mutators/Maximum PDF 1.4.qxprofile", Text(imported.GetPdfProfile()));
  EXPECT_TRUE(fs::is_regular_file(Text(imported.GetImportFolder()) + "/Mutators/Maximum PDF 1.4.qxprofile"));
  EXPECT_EQ(1, imported.GetActionLists().Count());
}

TEST_F(ExportTest, AFailedExportLeavesNothingBehind) {
  Push({"x"});
  // A regular file stands where a folder is needed, so blocker/sub cannot be created and the
  // export returns 1. The file itself must come through unchanged.
  WriteFile(Root() + "/blocker", "a file where the target's folder should go");
  EXPECT_EQ(1, Manager().ExportHotFolder(0, Path(Root() + "/blocker/sub/x.chf")));
  EXPECT_TRUE(TempEntries().empty());
  EXPECT_EQ("a file where the target's folder should go", ReadFile(Root() + "/blocker"));
}

TEST_F(ExportTest, ArchivesThatAreNoExportsOrReachOutsideAreRefused) {
  const std::string plain = Root() + "/plain.chf";
  {
    // The inner block ends the zip object's life before the import opens the same archive.
    GQXMTZipFile zip(Path(plain));
    WriteFile(Root() + "/note.txt", "note");
    ASSERT_TRUE(zip.AddFileToZip(Path(Root() + "/note.txt"), Path("Other/note.txt")));
  }
  GQXMTExpandedHotfolder definition;
  EXPECT_EQ(2, Manager().ImportHotFolder(Path(plain), definition));

  const std::string crafted = Root() + "/crafted.chf";
  {
    GQXMTZipFile zip(Path(crafted));
    WriteFile(Root() + "/payload", "payload");
    ASSERT_TRUE(zip.AddFileToZip(Path(Root() + "/payload"), Path("HotfolderExport/HFDefinition.txt")));
    // The first entry has an acceptable path and the second climbs out of the work folder. One
    // such entry is enough to refuse the whole archive with 2.
    ASSERT_TRUE(zip.AddFileToZip(Path(Root() + "/payload"), Path("../x")));
  }
  // The refused import above may have left entries of its own, so the loop judges just those that
  // appear after this point.
  const std::vector<std::string> before = TempEntries();
  EXPECT_EQ(2, Manager().ImportHotFolder(Path(crafted), definition));
  EXPECT_FALSE(fs::exists(Root() + "/temp/x")) << "beside the work folder";
  for (const std::string& entry : TempEntries()) {
    const bool fresh = std::find(before.begin(), before.end(), entry) == before.end();
    // A new entry that begins with HF_ and has no .chf in its name is taken for the import's work
    // folder. It has to be empty, which means the good first entry was not left behind when the
    // second was refused.
    if (fresh && entry.rfind("HF_", 0) == 0 && entry.find(".chf") == std::string::npos) {
      EXPECT_TRUE(fs::is_empty(Root() + "/temp/" + entry)) << entry << " holds what the archive's good entries were";
    }
  }
  // An archive that does not exist gives 1, distinct from the 2 for one that can be read but is
  // not accepted as an export.
  EXPECT_EQ(1, Manager().ImportHotFolder(Path(Root() + "/missing.chf"), definition));
}

}  // namespace
