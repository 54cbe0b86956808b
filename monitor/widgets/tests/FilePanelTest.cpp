/*
 * Runs the save, open and folder panels against a scripted file browser. Each step queues a choice
 * or a cancel, calls the panel, and then checks both the caller's paths and the request that the
 * browser received. The script must come before the call, since the panel returns only with its
 * answer. What a cancel does to the caller's paths differs by panel, and the tests pin this down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/widgets/GauFilePanels.h"
#include "sysframework/core/NimSysConvert.h"
#include "WidgetTestFixture.h"

namespace {
class FilePanelTest : public WidgetTestFixture {
 protected:
  std::u16string In(const std::string& name) const {
    return NimSys::NarrowToWString(mFolder.File(name));
  }
  std::string Text(const GPathName& path) const {
    // The buffer is held in a local so that the bytes behind CStr outlive the copy into the
    // string.
    const GBuffer bytes = path.GetInternalString().ToUTF8();
    return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  }
  // Reads the newest request, so a panel must have been shown before: back() on an empty container
  // is undefined.
  static const NimUIFileBrowserImp::Request& Last() { return NimUITestFileBrowserImp::GetShown().back().request; }
};

TEST_F(FilePanelTest, TheSaveNameHasDashesForSlashesAndTheTypesExtension) {
  const GauFileTypeRecord pdf{1, u"PDF Document", u"pdf"};
  NimUITestFileBrowserImp::ScriptChoice({In("Report-2024.pdf")});
  GPathName path(GString::FromUTF8("/old"));
  EXPECT_TRUE(GauSaveFilePanel(path, u"Save the report", u"Report/2024", pdf));
  EXPECT_EQ(mFolder.File("Report-2024.pdf"), Text(path));
  EXPECT_EQ(NimUIFileBrowserImp::kSaveFile, Last().kind);
  EXPECT_EQ(u"Save the report", Last().title);
  EXPECT_EQ(u"Report-2024.pdf", Last().initialName);
  ASSERT_EQ(1u, Last().types.size());
  EXPECT_EQ(u"*.pdf", Last().types[0].patterns);
  EXPECT_EQ(0, Last().initialType);

  NimUITestFileBrowserImp::ScriptCancel();
  // Cancelling a save empties the path, which still held the earlier choice. The name shows that
  // every slash is replaced, not just the first.
  EXPECT_FALSE(GauSaveFilePanel(path, u"Save", u"a/b/c", pdf));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(u"a-b-c.pdf", Last().initialName);
}

TEST_F(FilePanelTest, OpenTypesGatherByDescriptionAndEndWithAllFiles) {
  // Two descriptions appear twice and interleaved. They merge in order of first appearance, with
  // the extensions in list order: "PDF" gathers pdf and ai, "Images" png and jpg.
  const std::vector<GauFileTypeRecord> types = {
      {1, u"PDF", u"pdf"}, {2, u"Images", u"png"}, {3, u"PDF", u"ai"}, {4, u"Images", u"jpg"}};
  NimUITestFileBrowserImp::ScriptChoice({In("b.pdf"), In("a.png")});
  // The vector starts with one path to show that chosen files are appended and the existing entry
  // stays.
  std::vector<GPathName> paths{GPathName(GString::FromUTF8("/kept"))};
  EXPECT_TRUE(GauOpenFilesPanel(paths, u"Import", types));
  ASSERT_EQ(3u, paths.size());
  EXPECT_EQ("/kept", Text(paths[0]));
  EXPECT_EQ(mFolder.File("b.pdf"), Text(paths[1]));
  EXPECT_EQ(mFolder.File("a.png"), Text(paths[2]));
  EXPECT_EQ(NimUIFileBrowserImp::kOpenFiles, Last().kind);
  EXPECT_TRUE(Last().multipleSelection);
  ASSERT_EQ(3u, Last().types.size());
  EXPECT_EQ(u"*.pdf;*.ai", Last().types[0].patterns);
  EXPECT_EQ(u"*.png;*.jpg", Last().types[1].patterns);
  EXPECT_EQ(u"*.*", Last().types[2].patterns);
  EXPECT_EQ(0u, Last().types[2].display.find(u"All Files"));

  NimUITestFileBrowserImp::ScriptCancel();
  // Without a type list only the all-files entry is offered. A cancel leaves the three paths as
  // they were.
  EXPECT_FALSE(GauOpenFilesPanelOf(paths, u"Import", nullptr));
  EXPECT_EQ(3u, paths.size());
  ASSERT_EQ(1u, Last().types.size());
  EXPECT_EQ(u"*.*", Last().types[0].patterns);
}

TEST_F(FilePanelTest, FolderChoosersAnswerTheChosenFolderAndLeaveThePathOnCancel) {
  // Both choosers keep the same rules for the path; only the request's kind differs.
  for (bool mayCreate : {false, true}) {
    auto run = [mayCreate](GPathName& path) {
      return mayCreate ? GauChooseOrCreateFolder(path, u"Input folder") : GauChooseFolder(path, u"Input folder");
    };
    GPathName path(GString::FromUTF8("/untouched"));
    NimUITestFileBrowserImp::ScriptChoice({In("in")});
    EXPECT_TRUE(run(path));
    EXPECT_EQ(mFolder.File("in"), Text(path));
    EXPECT_EQ(mayCreate ? NimUIFileBrowserImp::kChooseOrCreateFolder : NimUIFileBrowserImp::kChooseFolder,
              Last().kind);
    NimUITestFileBrowserImp::ScriptCancel();
    // The path now holds the folder from the first run, so that folder, not "/untouched", must
    // survive the cancel.
    EXPECT_FALSE(run(path));
    EXPECT_EQ(mFolder.File("in"), Text(path));
    EXPECT_FALSE(mApplication->IsBlocked());
  }
}
}  // namespace
