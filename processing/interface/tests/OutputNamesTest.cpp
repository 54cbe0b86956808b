// Output names: the naming convention of the file's kind or the default name, the outcome's
// folder with or without the input sub-folder, and unique names on the unique id.
#include "processing/interface/tests/InterfaceTestSupport.h"
#include "processing/names/GQXLPVariableMgr.h"

namespace {

using lpitest::InterfaceTest;

class OutputNamesTest : public InterfaceTest {
 protected:
  std::string Resolve(const GQXLPJob& job, int folderType, int kind, std::string* folder = nullptr) {
    GPathName outFolder;
    GString name;
    mNames.GetResolvedPathName(job, GDateTime(), folderType, kind, outFolder, name);
    if (folder != nullptr) *folder = Utf8(outFolder.GetInternalString());
    return Utf8(name);
  }
  GQXLPJob NamedJob(const std::string& file, int kind, const char* convention) {
    GQXLPJob job = Job(42, "in/" + file);
    job.GetProcessData().SetNamingConvention(kind, GString(convention));
    for (int type = 0; type <= 20; ++type)
      if (type != 15) job.GetProcessData().SetFolderPath(type, Path("out" + std::to_string(type)));
    return job;
  }
  GQXLPVariableMgr mNames{GString("p2")};
};

TEST_F(OutputNamesTest, NamesFromConventionsAndDefaults) {
  struct Case {
    const char* file;
    int kind;
    const char* convention;
    const char* expected;
  };
  const Case cases[] = {
      {"Job 12.pdf", 3, "", "Job 12_Rep.pdf"},
      {"Job 12.pdf", 4, "", "Job 12_Rep.xml"},
      {"scan.tif", 0, "", "scan.tif"},
      {"a.pdf", 1, "%Current Document Name%_out", "a_out.pdf"},
      {"data", 1, "%Current Document Name%_out", "data_out"},
      {"a.pdf", 3, "%Current Document Name%_report", "a_report.pdf"},
      {"a.pdf", 1, "%Current Document Name_out", "a.pdf"},
      {"a.pdf", 1, "%Hot Folder Name%-%Unique ID%", "HF-42.pdf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Resolve(NamedJob(c.file, c.kind, c.convention), 0, c.kind)) << c.convention;
}

TEST_F(OutputNamesTest, TheUniqueIDMakesTheNameUniqueWithTheProcessorID) {
  GQXLPJob job = NamedJob("a.pdf", 1, "%Unique ID%");
  EXPECT_EQ("42.pdf", Resolve(job, 0, 1));
  WriteFile("out0/42.pdf", "x");
  EXPECT_EQ("42_p20.pdf", Resolve(job, 0, 1));
  WriteFile("out0/42_p20.pdf", "x");
  EXPECT_EQ("42_p21.pdf", Resolve(job, 0, 1));
  // Without the unique id an existing name is not avoided here.
  WriteFile("out0/a.pdf", "x");
  EXPECT_EQ("a.pdf", Resolve(NamedJob("a.pdf", 1, ""), 0, 1));
}

// Names the file system would refuse (more than 255 bytes) give way in the document name, on a
// character boundary, and keep what the convention adds, the extension and the added number.
TEST_F(OutputNamesTest, NamesPastTheFileSystemsLimitAreShortenedInTheDocumentName) {
  std::string stem;
  for (int i = 0; i < 125; ++i) stem += "\xC3\xA9";  // two bytes each
  stem += "x";
  const std::string file = stem + ".pdf";  // 255 bytes
  const std::string report = Resolve(NamedJob(file, 3, "%Current Document Name%_log"), 1, 3);
  EXPECT_LE(report.size(), 255u);
  EXPECT_EQ(report, stem.substr(0, 246) + "_log.pdf");
  EXPECT_EQ(Resolve(NamedJob(file, 4, ""), 1, 4), stem.substr(0, 246) + "_Rep.xml");
  // A name that fits stays whole.
  EXPECT_EQ(Resolve(NamedJob(file, 1, ""), 0, 1), file);
  // The number that makes a name free stays too.
  WriteFile("out0/" + file, "x");
  GString free = GString::FromUTF8(file.c_str());
  mNames.MakeNameFree(Path("out0"), free);
  EXPECT_EQ(Utf8(free), stem.substr(0, 246) + "_p20.pdf");
  // A convention without the document name is cut at its end, before the extension.
  EXPECT_EQ(Resolve(NamedJob("a.pdf", 1, (std::string(300, 'z') + "%Unique ID%").c_str()), 0, 1),
            std::string(251, 'z') + ".pdf");
}

// Every file of a job can follow one new document name.
TEST_F(OutputNamesTest, ADocumentStemNamesEveryKindAndItsAdditionSurvivesShortening) {
  mNames.SetDocumentStem(GString("twice"), GString("_p20"));
  EXPECT_EQ(Resolve(NamedJob("twice.pdf", 1, ""), 0, 1), "twice_p20.pdf");
  EXPECT_EQ(Resolve(NamedJob("twice.pdf", 0, ""), 2, 0), "twice_p20.pdf");
  EXPECT_EQ(Resolve(NamedJob("twice.pdf", 3, "%Current Document Name%_log"), 1, 3), "twice_p20_log.pdf");
  const std::string stem(251, 'k');
  mNames.SetDocumentStem(GString::FromUTF8(stem.c_str()), GString("_p20"));
  EXPECT_EQ(Resolve(NamedJob(stem + ".pdf", 1, ""), 0, 1), stem.substr(0, 247) + "_p20.pdf");
  mNames.SetDocumentStem(GString());
  EXPECT_EQ(Resolve(NamedJob("twice.pdf", 1, ""), 0, 1), "twice.pdf");
}

TEST_F(OutputNamesTest, SubFoldersAndDocumentStatus) {
  GQXLPJob job = NamedJob("A/B/a.pdf", 1, "%Subfolder Name%-%Current Document Name%");
  job.SetBaseInputLocation(GPathName("A/B"));
  job.GetProcessData().SetSubFolderHandling(1);
  std::string folder;
  EXPECT_EQ("A_B-a.pdf", Resolve(job, 0, 1, &folder));
  EXPECT_EQ(Native("out0/A/B"), folder);
  job.GetProcessData().SetSubFolderHandling(2);
  Resolve(job, 0, 1, &folder);
  EXPECT_EQ(Native("out0"), folder);

  EXPECT_EQ(2, GQXLPVariableMgr::DocumentStatusOfFolderType(16));
  EXPECT_EQ(1, GQXLPVariableMgr::DocumentStatusOfFolderType(4));
  EXPECT_EQ(0, GQXLPVariableMgr::DocumentStatusOfFolderType(13));
}

}  // namespace
