// Finding a profile or action list with the same rules in a folder.
#include "platform/profilelib/tests/CQMTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace cqmtest {
namespace {

// Each line ends with a line feed, so the tests can append a comment or a rule to this text and
// get a new line of its own.
const char kProfile[] =
    "QXPDF-PROFILE 1\n"
    "name: House rules\n"
    "structure severity=failure\n"
    "page-size width=210mm height=297mm\n";

class FindIdenticalTest : public ProfileLibTest {
 protected:
  void SetUp() override {
    ProfileLibTest::SetUp();
    // The original is written beside the search folder and not into it, so a hit in the search
    // folder is a copy and never the original.
    mSearch = File("search");
    ASSERT_EQ(0, mkdir(mSearch.c_str(), 0700));
    Write(File("original.qxprofile"), kProfile);
  }

  // The path found, "" for none; the code in result.
  std::string Find(const std::string& file, CQM_Handle handle, bool subFolders, int32_t compare, CQM_Result& result,
                   const std::string& folder = "") {
    CQM_PathIn fileBlock = Path(file);
    // The named copy keeps the folder's text alive for both library calls, since the path block
    // only points at it.
    const std::string where = folder.empty() ? mSearch : folder;
    CQM_PathIn folderBlock = Path(where);
    auto out = Sized<CQM_StringOut>();
    auto params = Sized<CQM_FindIdenticalParams>();
    // An empty file name becomes a null block, which leaves the handle as the only source of the
    // rules to look for.
    params.file = file.empty() ? nullptr : &fileBlock;
    params.handle = handle;
    params.folder = &folderBlock;
    params.subFolders = subFolders ? 1 : 0;
    params.compare = compare;
    params.encoding = CQM_ENC_UTF8;
    params.path = &out;
    result = CQM_FindIdenticalMutatorInFolder(&params);
    // Without a buffer the first call only reports the length needed. Codes from 2000 up are
    // treated as failures; a good code with length 0 means that nothing matched.
    if (result >= 2000 || out.length == 0) return "";
    // The extra byte is for the closing zero: a path of 20 bytes gets a buffer of 21, and 21 is
    // passed as its length. The second call sets the length back to 20, and the resize then drops
    // the zero.
    std::string found(static_cast<size_t>(out.length) + 1, '\0');
    out.buffer = &found[0];
    out.length = static_cast<int32_t>(found.size());
    result = CQM_FindIdenticalMutatorInFolder(&params);
    found.resize(static_cast<size_t>(out.length));
    return found;
  }
  std::string Find(bool subFolders = false, int32_t compare = CQM_COMPARE_RULES) {
    CQM_Result result;
    const std::string found = Find(File("original.qxprofile"), 0, subFolders, compare, result);
    // The code is checked here so that an empty result in a test means "no match" and cannot hide
    // a failed search.
    EXPECT_EQ(CQM_OK, result);
    return found;
  }

  std::string mSearch;
};

TEST_F(FindIdenticalTest, CopiesThatDifferOnlyInCommentsAndLayoutMatch) {
  const struct {
    const char* what;
    std::string text;
    bool identical;
  } cases[] = {
      {"the same bytes", kProfile, true},
      {"comments and blank lines",
       "QXPDF-PROFILE 1\n# made for the house\n\n# the name\nname: House rules\nstructure severity=failure\n\n"
       "  # sizes\npage-size width=210mm height=297mm\n\n",
       true},
      {"indentation and CR LF line ends",
       "QXPDF-PROFILE 1\r\n  name: House rules\r\n\tstructure severity=failure  \r\npage-size width=210mm height=297mm",
       true},
      {"a byte order mark", std::string("\xEF\xBB\xBF") + kProfile, true},
      {"one changed rule",
       "QXPDF-PROFILE 1\nname: House rules\nstructure severity=failure\npage-size width=210mm height=298mm\n", false},
      {"another name", "QXPDF-PROFILE 1\nname: Other\nstructure severity=failure\npage-size width=210mm height=297mm\n",
       false},
      {"the rules in another order",
       "QXPDF-PROFILE 1\nname: House rules\npage-size width=210mm height=297mm\nstructure severity=failure\n", false},
      {"one more rule", std::string(kProfile) + "linearized\n", false},
      {"an action list", "QXPDF-ACTIONS 1\nname: House rules\n", false},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file, so the folder holds one candidate at a time. Find also
    // expects CQM_OK, so a candidate that is an action list must be passed over without failing
    // the search.
    Write(mSearch + "/copy.qxprofile", c.text);
    EXPECT_EQ(c.identical ? mSearch + "/copy.qxprofile" : "", Find()) << c.what;
  }
}

TEST_F(FindIdenticalTest, ByteComparisonCountsEveryByte) {
  // The rules are the same and only a comment is added: a comparison by rules would accept this
  // file, one by bytes must not.
  Write(mSearch + "/commented.qxprofile", std::string(kProfile) + "# note\n");
  EXPECT_EQ("", Find(false, CQM_COMPARE_BYTES));
  Write(mSearch + "/same.qxprofile", kProfile);
  // The commented copy is still there and comes first by name, so the search has to go on past a
  // file that does not match.
  EXPECT_EQ(mSearch + "/same.qxprofile", Find(false, CQM_COMPARE_BYTES));
}

TEST_F(FindIdenticalTest, NameOrderSubFoldersLinksAndTheFileItself) {
  const std::string sub = mSearch + "/sub";
  ASSERT_EQ(0, mkdir(sub.c_str(), 0700));
  Write(sub + "/a.qxprofile", kProfile);
  EXPECT_EQ("", Find(false));
  EXPECT_EQ(sub + "/a.qxprofile", Find(true));
  // The later name is written first, so m cannot win by order of creation. The copy in the
  // subfolder is called a, so it would win if names were sorted across folders.
  Write(mSearch + "/z.qxprofile", kProfile);
  Write(mSearch + "/m.qxprofile", kProfile);
  EXPECT_EQ(mSearch + "/m.qxprofile", Find(true));  // a folder's own files first, in name order

  // A link, to a file or a folder, is not followed; and the original never matches itself.
  TempFolder other("cqmtest-other");
  Write(other.File("elsewhere.qxprofile"), kProfile);
  const std::string linked = File("linked");
  ASSERT_EQ(0, mkdir(linked.c_str(), 0700));
  // The links and the FIFO have names that sort before the original, and the link targets hold the
  // same rules. Following any link would give a match, and a plain open of the FIFO for reading
  // would wait for a writer.
  ASSERT_EQ(0, symlink(other.File("elsewhere.qxprofile").c_str(), (linked + "/a.qxprofile").c_str()));
  ASSERT_EQ(0, symlink(other.Path().c_str(), (linked + "/folder").c_str()));
  ASSERT_EQ(0, mkfifo((linked + "/b.qxprofile").c_str(), 0600));
  Write(linked + "/original.qxprofile", kProfile);
  CQM_Result result;
  // Subfolders are switched on so that the linked folder would be entered if links were followed.
  EXPECT_EQ("", Find(linked + "/original.qxprofile", 0, true, CQM_COMPARE_RULES, result, linked));
  EXPECT_EQ(CQM_OK, result);
}

TEST_F(FindIdenticalTest, ByHandleAndFailures) {
  // The added comment makes this copy equal by rules but not by bytes.
  Write(mSearch + "/copy.qxprofile", std::string(kProfile) + "# copied\n");
  CQM_Handle handle = 0;
  ASSERT_EQ(CQM_OK, Open(File("original.qxprofile"), handle));
  CQM_Result result;
  EXPECT_EQ(mSearch + "/copy.qxprofile", Find("", handle, false, CQM_COMPARE_RULES, result));
  EXPECT_EQ(CQM_OK, result);
  CQM_DeleteMutatorHandle(&handle);

  // Deleting has set the handle to 0, so this call names neither a file nor a handle.
  EXPECT_EQ("", Find("", handle, false, CQM_COMPARE_RULES, result));
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, result);
  EXPECT_EQ("", Find(File("original.qxprofile"), 0, false, CQM_COMPARE_RULES, result, File("missing")));
  EXPECT_EQ(CQM_ERR_FOLDER_NOT_FOUND, result);
  EXPECT_EQ("", Find(File("missing.qxprofile"), 0, false, CQM_COMPARE_RULES, result));
  EXPECT_EQ(CQM_ERR_FILE_NOT_FOUND, result);
  // File and folder are valid again, leaving the unknown comparison value 3 as the cause of the
  // error.
  EXPECT_EQ("", Find(File("original.qxprofile"), 0, false, 3, result));
  EXPECT_EQ(CQM_ERR_ENUM_VALUE, result);
}

}  // namespace
}  // namespace cqmtest
