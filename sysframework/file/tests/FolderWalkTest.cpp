/*
 * Checks three ways of going through names: matchWildcard() on plain texts, NoxFileEnumeration
 * over one folder and NoxFolderTree over a whole tree. The enumeration is stepped with first(),
 * next() and previous(), and current() is meaningful only after a step that succeeded. The tree
 * calls back into Recorder, whose log shows the order of files and folders as one list that can be
 * compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileEnumeration.h"
#include "sysframework/testing/SysFileTestSupport.h"
#include "testing/FileTest.h"

using namespace NimSys;

namespace {
std::string NameOf(NoxFileSpec& spec) {
  std::u16string name;
  // A folder spec has an empty file name, so its name has to come from the last folder of its
  // path.
  if (spec.isFolder()) {
    spec.getFolderName(name);
  } else {
    spec.getName(name);
  }
  return WideToUtf8(name);
}

std::vector<std::string> List(NoxFileEnumeration& enumeration) {
  std::vector<std::string> names;
  // first() starts over each time, so the same enumeration can be listed again after its filters
  // have changed.
  if (!enumeration.first()) return names;
  do {
    names.push_back(NameOf(enumeration.current()));
  } while (enumeration.next());
  return names;
}

// Records the walk as "+folder", "file" and "-folder".
class Recorder : public NoxFolderTree {
 public:
  void visitFile(NoxFileSpec& file) override { log.push_back(NameOf(file)); }
  // Returning false keeps the walk out of this folder. With refused left empty no folder is turned
  // away, since no folder has an empty name.
  bool enterFolder(NoxFileSpec& folder) override {
    log.push_back("+" + NameOf(folder));
    return NameOf(folder) != refused;
  }
  void leaveFolder(NoxFileSpec& folder) override { log.push_back("-" + NameOf(folder)); }
  std::vector<std::string> log;
  std::string refused;
};
}  // namespace

class FolderWalkTest : public FileTest {};

TEST(WildcardTest, BothSidesAndEscapes) {
  struct Case {
    const char16_t* name;
    const char16_t* pattern;
    bool match;
  };
  // A star in the name works as a wildcard too, so "*" matches "anything". Case counts, and "/" is
  // an ordinary character. For "abcbd" and "a*b?" the star must give up the first "b": it takes
  // "bc", then "b" and "d" match the rest.
  const Case cases[] = {
      {u"report.pdf", u"*.pdf", true},
      {u"Report.PDF", u"*.pdf", false},
      {u"ab", u"a?", true},
      {u"a", u"a?", false},
      {u"abc", u"a?", false},
      {u"*", u"anything", true},  // a name that is itself "*"
      {u"x.pdf", u"*", true},
      {u"", u"**", true},
      {u"", u"a", false},
      {u"ab", u"a\\*", false},  // the escaped star is a plain "*" after a backslash
      {u"a\\*", u"a\\*", true},
      {u"a\\b", u"a\\b", true},
      {u"abcbd", u"a*b?", true},
      {u"a/b", u"a*", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.match, matchWildcard(c.name, c.pattern)) << WideToUtf8(c.name) << " ~ " << WideToUtf8(c.pattern);
  }
}

TEST_F(FolderWalkTest, EnumerationOrderFiltersAndSteps) {
  for (const char* name : {"b.pdf", "a.txt", "C.pdf", ".cache/x", "sub/y"}) WriteFile(name, "x");
  NoxFileEnumeration enumeration(SpecOf(mRoot + "/"));
  // Entries are sorted by character value, so "C.pdf" comes before "a.txt"; folders are sorted in
  // among the files, and ".cache" is left out.
  EXPECT_EQ((std::vector<std::string>{"C.pdf", "a.txt", "b.pdf", "sub"}), List(enumeration));

  enumeration.setIncludeHidden(1);
  // Reads the folder again so that the list takes in ".cache" under the new setting.
  enumeration.rescan();
  EXPECT_EQ((std::vector<std::string>{".cache", "C.pdf", "a.txt", "b.pdf", "sub"}), List(enumeration));

  enumeration.setIncludeHidden(0);
  // The pattern and the hidden setting act on the list already read, with no rescan. Folders have
  // to match as well, which is why "sub" drops out.
  enumeration.setPattern(u"*.pdf");
  EXPECT_EQ((std::vector<std::string>{"C.pdf", "b.pdf"}), List(enumeration));
  ASSERT_TRUE(enumeration.first());
  ASSERT_TRUE(enumeration.next());
  EXPECT_EQ("b.pdf", NameOf(enumeration.current()));
  ASSERT_TRUE(enumeration.previous());  // past the unmatched a.txt
  EXPECT_EQ("C.pdf", NameOf(enumeration.current()));
  EXPECT_FALSE(enumeration.previous());  // only the hidden entry is before it

  MakeFolder("empty");
  NoxFileEnumeration none(SpecOf(mRoot + "/empty/"));
  EXPECT_FALSE(none.first());
  EXPECT_FALSE(none.current().isValid());
  NoxFileEnumeration missing(SpecOf(mRoot + "/missing/"));
  EXPECT_FALSE(missing.first());
}

TEST_F(FolderWalkTest, WalkVisitsDepthFirstAndNeverFollowsLinks) {
  WriteFile("a.txt", "x");
  WriteFile("kept/in.txt", "x");
  WriteFile("skipped/hidden.txt", "x");
  WriteFile("z/deep/d.txt", "x");
  // Following this link would lead back to the root and never end. The walk reports it as the
  // plain entry "up" instead.
  MakeLink(mRoot, "z/up");  // a link to an ancestor
  Recorder walker;
  walker.refused = "skipped";
  walker.setRootFolder(SpecOf(mRoot + "/"));
  EXPECT_TRUE(walker.walk());
  // A refused folder still gets its leaveFolder() call, so every "+" has its "-", but "hidden.txt"
  // is not visited. The root itself is not reported.
  EXPECT_EQ((std::vector<std::string>{"a.txt", "+kept", "in.txt", "-kept", "+skipped", "-skipped", "+z", "+deep",
                                      "d.txt", "-deep", "up", "-z"}),
            walker.log);

  MakeFolder("nothing");
  Recorder empty;
  // Walking a folder without entries answers false, so false does not have to mean that the folder
  // is missing.
  EXPECT_FALSE(empty.walk(SpecOf(mRoot + "/nothing/")));
}
