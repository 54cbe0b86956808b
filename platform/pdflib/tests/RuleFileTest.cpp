/*
 * Tests the rule file reader by calling its class directly, without the C interface or the fixture
 * that initialises the library. Parse takes the text and a path that supplies a default name; Load
 * takes a path on disk. Both return a result code and fill a shared pointer on success or an error
 * text on failure. The cases go from faulty texts, through paths that are no regular files, to
 * valid texts and the rule files that ship with the library.
 */
#include "platform/pdflib/CQLRuleFile.h"
#include "platform/pdflib/tests/PdfLibFixture.h"

#include <dirent.h>
#include <sys/stat.h>

#include "testing/TempFolder.h"

namespace cqltest {
namespace {

using cql::CQLRuleFile;

TEST(RuleFileTest, MalformedFilesNameTheirFirstFaultyLine) {
  const struct {
    const char* text;
    CQL_Result code;
    const char* fault;
  } cases[] = {
      {"QXPDF-PROFILE\nstructure\n", CQL_ERR_PROFILE_INVALID, "line 1"},
      {"QXPDF-PROFILE 2\nstructure\n", CQL_ERR_RULES_VERSION, "version 2"},
      {"QXPDF-PROFILES 1\n", CQL_ERR_PROFILE_INVALID, "line 1"},
      {"QXPDF-PROFILE 1\nstructure\nfonts severity=error\n", CQL_ERR_PROFILE_INVALID, "line 3: unknown check"},
      {"QXPDF-PROFILE 1\nmax-version severity=warning\n", CQL_ERR_PROFILE_INVALID, "needs \"version=\""},
      {"QXPDF-PROFILE 1\nmax-version version=1.x\n", CQL_ERR_PROFILE_INVALID, "not a PDF version"},
      {"QXPDF-PROFILE 1\nstructure severity=fatal\n", CQL_ERR_PROFILE_INVALID, "unknown severity"},
      {"QXPDF-PROFILE 1\nstructure severity=error severity=warning\n", CQL_ERR_PROFILE_INVALID, "twice"},
      {"QXPDF-PROFILE 1\npage-count\n", CQL_ERR_PROFILE_INVALID, "min="},
      {"QXPDF-PROFILE 1\npage-count min=5 max=2\n", CQL_ERR_PROFILE_INVALID, "empty range"},
      {"QXPDF-PROFILE 1\npage-size width=210mm height=-2\n", CQL_ERR_PROFILE_INVALID, "negative"},
      {"QXPDF-PROFILE 1\ninfo-keys keys=Title,,Author\n", CQL_ERR_PROFILE_INVALID, "empty entry"},
      {"QXPDF-PROFILE 1\ncolor-spaces severity=error\n", CQL_ERR_PROFILE_INVALID, "needs \"allowed=\""},
      {"QXPDF-PROFILE 1\ncolor-spaces allowed=cmyk,hsv\n", CQL_ERR_PROFILE_INVALID, "unknown colour family"},
      {"QXPDF-PROFILE 1\nset-info key=Title value=x\n", CQL_ERR_PROFILE_INVALID, "unknown check"},
      {"QXPDF-PROFILE 1\ntitle: x\n", CQL_ERR_PROFILE_INVALID, "unknown heading"},
      {"QXPDF-ACTIONS 1\nstructure\n", CQL_ERR_ACTIONS_INVALID, "unknown action"},
      {"QXPDF-ACTIONS 1\nset-info key=Title value=\"open\n", CQL_ERR_ACTIONS_INVALID, "not closed"},
      {"QXPDF-ACTIONS 1\nrotate-pages angle=45\n", CQL_ERR_ACTIONS_INVALID, "multiple of 90"},
      {"QXPDF-ACTIONS 1\nrotate-pages angle=90 pages=first\n", CQL_ERR_ACTIONS_INVALID, "pages"},
      {"QXPDF-ACTIONS 1\nremove-javascript now\n", CQL_ERR_ACTIONS_INVALID, "key=value"},
      {"QXPDF-ACTIONS 1\nset-info key=\"Ti tle\" value=x\n", CQL_ERR_ACTIONS_INVALID, "not a PDF name"},
  };
  for (const auto& c : cases) {
    std::shared_ptr<const CQLRuleFile> file;
    std::string error;
    EXPECT_EQ(CQLRuleFile::Parse(c.text, "f", file, error), c.code) << c.text;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " -> " << error;
    // The pointer is new for each case, so this shows that a failed parse hands out no half-read
    // file.
    EXPECT_EQ(file, nullptr);
  }
}

TEST(RuleFileTest, OnlyARegularFileIsRead) {
  TempFolder folder("rulefile");
  const std::string fifo = folder.File("waiting.qxprofile");
  // The FIFO has the extension of a profile, so its name gives no reason to refuse it. If the
  // reader blocked on it, this test would hang instead of failing.
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  std::shared_ptr<const CQLRuleFile> file;
  std::string error;
  // A FIFO nobody writes to: opening it for reading used to wait for a writer forever.
  EXPECT_EQ(CQL_ERR_RULES_NOT_FOUND, CQLRuleFile::Load(fifo, file, error));
  EXPECT_EQ(CQL_ERR_RULES_NOT_FOUND, CQLRuleFile::Load(folder.Path(), file, error));
  EXPECT_EQ(file, nullptr);
}

// The first text combines what editors on other systems add: a byte order mark, CRLF line ends, a
// comment and blank lines. None of them may end up in the values.
TEST(RuleFileTest, ValidFilesKeepTheirRulesInOrder) {
  std::shared_ptr<const CQLRuleFile> file;
  std::string error;
  ASSERT_EQ(CQLRuleFile::Parse("\xEF\xBB\xBFQXPDF-ACTIONS 1\r\n# a comment\r\n\r\n"
                               "name: Two steps\r\n"
                               "set-info key=/Title value=\"Quoted \\\"text\\\" here\"\r\n"
                               "rotate-pages angle=-90 pages=even\r\n",
                               "/x/Two.qxactions", file, error),
            CQL_OK)
      << error;
  EXPECT_EQ(file->kind, CQLRuleFile::Kind::ActionList);
  EXPECT_EQ(file->name, "Two steps");
  ASSERT_EQ(file->actions.size(), 2u);
  // The leading slash of key=/Title is dropped, so both spellings name the same entry.
  EXPECT_EQ(file->actions[0].key, "Title");
  EXPECT_EQ(file->actions[0].value, "Quoted \"text\" here");
  // Comments and blank lines count: header 1, comment 2, blank 3, name 4, set-info 5.
  EXPECT_EQ(file->actions[0].line, 5);
  // The angle is kept as written and not turned into 270.
  EXPECT_EQ(file->actions[1].angle, -90);
  EXPECT_EQ(file->actions[1].pages, "even");

  ASSERT_EQ(CQLRuleFile::Parse("QXPDF-PROFILE 1\npage-size width=8.5in height=11in tolerance=1mm\n",
                               "/x/Letter.qxprofile", file, error),
            CQL_OK);
  EXPECT_EQ(file->name, "Letter");  // the file name when the file names none
  // Sizes are stored in points: 8.5 inches times 72 is 612, and the tolerance of 1 mm is 72 /
  // 25.4, about 2.835.
  EXPECT_DOUBLE_EQ(file->checks[0].width, 612);
  EXPECT_NEAR(file->checks[0].tolerance, 2.835, 0.001);
  // The rule states no severity, and Error is the default.
  EXPECT_EQ(file->checks[0].severity, cql::Severity::Error);
}

TEST(RuleFileTest, ShippedProfilesAndActionListsAreValid) {
  int seen = 0;
  for (const char* folder : {"PDF Profiles", "Action Lists"}) {
    const std::string dir = std::string(QX_PDFLIB_RESOURCES_DIR) + "/" + folder;
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr) << dir;
    while (dirent* e = readdir(d)) {
      // Skips the "." and ".." entries as well as hidden files; anything else in these folders
      // must load as a rule file.
      if (e->d_name[0] == '.') continue;
      std::shared_ptr<const CQLRuleFile> file;
      std::string error;
      // EXPECT lets the loop go on, so one run names each faulty file and the directory is still
      // closed.
      EXPECT_EQ(CQLRuleFile::Load(dir + "/" + e->d_name, file, error), CQL_OK) << error;
      ++seen;
    }
    closedir(d);
  }
  // Guards against passing on empty folders, where the loop would check nothing. Removing shipped
  // files may require lowering this number.
  EXPECT_GE(seen, 8);
}

}  // namespace
}  // namespace cqltest
