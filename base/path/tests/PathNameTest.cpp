/*
 * Checks GPathName by comparing its results, turned into UTF-8, with literal text. Many tests walk
 * a table of cases and attach the input to each check, so a failing row names itself in the
 * output. Paths mostly come in through the constructors and are therefore normalised before the
 * tested method sees them; SetString is used where the raw text matters. Expected error numbers
 * are read through CodeOf. The tests keep no state between them, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/container/GHashTable.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "testing/Utf8Text.h"

namespace {
// Shows the stored text rather than the native form, so an empty path compares as "" and not as
// ".".
std::string P(const GPathName& path) { return Utf8(path.GetPathString()); }

// Takes a plain function pointer, so the lambdas passed in cannot capture and build their own
// paths. An action that throws nothing gives 0, which then fails against the expected code;
// exceptions of other types go on to the test framework.
int CodeOf(void (*action)()) {
  try {
    action();
  } catch (const GException& e) {
    return e.GetCode();
  }
  return 0;
}
}  // namespace

TEST(PathNormalizeTest, StoredPathsAreNormalised) {
  // Pairs are removed from the left: in "a/b/../../.." the first ".." takes b, the second takes a,
  // and the third has nothing before it and stays. An empty component is kept and is not paired
  // with "..", hence "/a//../b" comes back unchanged.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/a/./b/../c/", "/a/c"},  {"C:/a/./b/../c/", "C:/a/c"}, {".", ""},       {"a//", "a/"},
      {"a//b", "a//b"},          {"../x", "../x"},             {"/..", "/.."},  {"//srv/share/x/..", "//srv/share"},
      {"//", "//"},              {"", ""},                     {"x/", "x"},     {"/", "/"},
      {"a/b/../../..", ".."},    {"a/../b", "b"},              {"/a//../b", "/a//../b"},
      {"./a/./", "a"},           {"/a/b/..", "/a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.out, P(GPathName(c.in))) << c.in;
    EXPECT_EQ(c.out, Utf8(GPathName::NormalizedString(GString(c.in)))) << c.in;
  }
  GPathName raw;
  raw.SetString(GString("/a/./b/"));
  EXPECT_EQ("/a/./b/", P(raw));
}

TEST(PathNameTest, NativeFormIsThePosixPath) {
  EXPECT_EQ(".", Utf8(GPathName().GetNativePath()));
  EXPECT_EQ("/srv/a b/x.pdf", Utf8(GPathName("/srv/a b/x.pdf").GetNativePath()));
  EXPECT_EQ("/srv/x", Utf8(GPathName("/srv/x").GetLongNativePath()));
  // A backslash is an ordinary file-name character here.
  GPathName path;
  // The text between the slashes, "a\..\b", is a single component, so the ".." after it removes it
  // whole.
  path.SetNativePath(GString("/tmp/a\\..\\b/../c.pdf"));
  EXPECT_EQ("/tmp/c.pdf", P(path));
  path.SetNativePath(GString("/tmp/a\\b.pdf"));
  EXPECT_EQ("a\\b.pdf", Utf8(path.GetLeafName()));
}

TEST(PathNameTest, ClassificationAndRoots) {
  // The volume of a server path is the server without its share: "//srv" is 5 units long. "C:x" is
  // absolute without being rooted, since no '/' follows the drive. A volume name needs its ':' at
  // the end of the path, so "Disk:" has one and "Disk:x" is an ordinary relative name.
  struct Case {
    const char* path;
    int volumeLength;
    bool rooted, absolute;
    const char* root;
    const char* volume;
  } cases[] = {
      {"/a/b", 0, true, true, "/", ""},
      {"a/b", 0, false, false, "", ""},
      {"", 0, false, false, "", ""},
      {"C:/a/b", 2, true, true, "C:/", "C:"},
      {"C:x", 2, false, true, "C:", "C:"},
      {"//srv/share/x", 5, true, true, "//srv/", "//srv"},
      {"//srv", 5, false, true, "//srv", "//srv"},
      {"Disk:", 5, false, true, "Disk:", "Disk:"},
      {"Disk:x", 0, false, false, "", ""},
  };
  for (const Case& c : cases) {
    GPathName path(c.path);
    EXPECT_EQ(c.volumeLength, path.GetVolumePrefixLength()) << c.path;
    EXPECT_EQ(c.rooted, path.IsRooted()) << c.path;
    EXPECT_EQ(c.absolute, path.IsAbsolute()) << c.path;
    EXPECT_EQ(!c.absolute, path.IsRelative()) << c.path;
    EXPECT_EQ(c.root, P(path.GetRoot())) << c.path;
    EXPECT_EQ(c.volume, Utf8(path.GetVolumeString())) << c.path;
  }
  GPathName drive("C:/a");
  // Swaps the two units "C:" for "D:" and leaves the rest, "/a", alone.
  drive.SetVolumePrefix(GString("D:"));
  EXPECT_EQ("D:/a", P(drive));
}

TEST(PathNameTest, ParentsAndLeaves) {
  // The last dot splits the leaf, so "a.tar.gz" gives "a.tar" and "gz". A leading dot starts no
  // extension, while a trailing one counts as an extension that is empty; HasExtension is what
  // tells "file." from "file". Roots and the empty path are their own parents, so a loop that
  // climbs with GetParent has to stop once the path no longer changes.
  struct Case {
    const char* path;
    const char* parent;
    const char* leaf;
    const char* base;
    const char* extension;
    bool hasExtension;
  } cases[] = {
      {"/a", "/", "a", "a", "", false},
      {"/", "/", "", "", "", false},
      {"a", "", "a", "a", "", false},
      {"a/b", "a", "b", "b", "", false},
      {"/d/a.tar.gz", "/d", "a.tar.gz", "a.tar", "gz", true},
      {"/d/file.", "/d", "file.", "file", "", true},
      {"/d/.profile", "/d", ".profile", ".profile", "", false},
      {"C:/a", "C:/", "a", "a", "", false},
      {"C:/", "C:/", "", "", "", false},
      {"C:x", "C:", "x", "x", "", false},
      {"//srv/share", "//srv/", "share", "share", "", false},
      {"//srv", "//srv", "", "", "", false},
      {"", "", "", "", "", false},
  };
  for (const Case& c : cases) {
    GPathName path(c.path);
    EXPECT_EQ(c.parent, P(path.GetParent())) << c.path;
    EXPECT_EQ(c.leaf, Utf8(path.GetLeafName())) << c.path;
    EXPECT_EQ(c.base, Utf8(path.GetBaseName())) << c.path;
    EXPECT_EQ(c.extension, Utf8(path.GetExtension())) << c.path;
    EXPECT_EQ(c.hasExtension, path.HasExtension()) << c.path;
  }
}

TEST(PathNameTest, LeafEditing) {
  // An empty extension still leaves the dot, as in "/d/file.". A path without a leaf, such as "/",
  // ignores SetExtension, but SetLeafName adds a leaf to it: "a//" is stored as "a/" and becomes
  // "a/x". The new leaf is not normalised, which the "./c" case pins down.
  struct Case {
    const char* path;
    char op;  // 'L' leaf, 'E' extension, 'B' base name
    const char* arg;
    const char* result;
  } cases[] = {
      {"/d/x.txt", 'E', "pdf", "/d/x.pdf"}, {"/d/x.", 'E', "pdf", "/d/x.pdf"},
      {"/d/.profile", 'E', "pdf", "/d/.profile.pdf"}, {"/d/file.txt", 'E', "", "/d/file."},
      {"/", 'E', "pdf", "/"},           {"/a/b", 'L', "c", "/a/c"},
      {"/a", 'L', "c", "/c"},               {"a", 'L', "c", "c"},
      {"", 'L', "./c", "./c"},              {"a//", 'L', "x", "a/x"},
      {"/d/a.pdf", 'B', "b", "/d/b.pdf"},   {"/d/a", 'B', "b", "/d/b"},
  };
  for (const Case& c : cases) {
    GPathName path(c.path);
    if (c.op == 'L') path.SetLeafName(GString(c.arg));
    if (c.op == 'E') path.SetExtension(GString(c.arg));
    if (c.op == 'B') path.SetBaseName(GString(c.arg));
    EXPECT_EQ(c.result, P(path)) << c.path << " " << c.op << " " << c.arg;
  }
}

TEST(PathNameTest, Appending) {
  GPathName path("/a");
  EXPECT_EQ(40066, CodeOf([] { GPathName("/a").AppendString(GString("/x")); }));
  // The joining constructor refuses a rooted part just as AppendString does.
  EXPECT_THROW(GPathName(GPathName("/a"), GString("/x")), GException);
  path.AppendString(GString(""));
  EXPECT_EQ("/a", P(path));
  GPathName empty;
  empty.AppendString(GString("/x"));
  EXPECT_EQ("/x", P(empty));
  // The part may climb out of the folder: "/a" and "../b" join to "/a/../b", which normalises to
  // "/b". Joining alone therefore does not keep a path inside its folder; IsUnder answers that
  // question.
  EXPECT_EQ("/b", P(GPathName(GPathName("/a"), GString("../b"))));
  EXPECT_EQ("/a/b/c", P(GPathName(GPathName("/a/"), GString("b/c/"))));
  GPathName folder("/in");
  folder.Append(GPathName("sub/x.pdf"));
  EXPECT_EQ("/in/sub/x.pdf", P(folder));
}

TEST(PathNameTest, MakeRelative) {
  // The common part is "/a"; one ".." leaves x, and "b/c" leads down to the target.
  EXPECT_EQ("../b/c", P(GPathName("/a/b/c").MakeRelative(GPathName("/a/x"))));
  EXPECT_EQ("../b/c", P(GPathName("C:/a/b/c").MakeRelative(GPathName("C:/a/x"))));
  // Equal paths give the empty path, whose native form is ".".
  EXPECT_EQ("", P(GPathName("/a/b").MakeRelative(GPathName("/a/b"))));
  EXPECT_EQ("b/c", P(GPathName("/a/b/c").MakeRelative(GPathName("/a"))));
  // B and b are different entries, so the path has to leave one to reach the other.
  EXPECT_EQ("../B", P(GPathName("/a/B").MakeRelative(GPathName("/a/b"))));
  EXPECT_EQ(40067, CodeOf([] { GPathName("a/b").MakeRelative(GPathName("/")); }));
  EXPECT_EQ(40067, CodeOf([] { GPathName("/a/b").MakeRelative(GPathName("b")); }));
  EXPECT_EQ(40033, CodeOf([] { GPathName("C:/a/b").MakeRelative(GPathName("D:/a")); }));
  // Both paths are absolute, but their roots are "/" and "//srv/", and no relative path leads from
  // one to the other.
  EXPECT_EQ(40033, CodeOf([] { GPathName("/a/b").MakeRelative(GPathName("//srv/share")); }));
}

TEST(PathNameTest, ComparisonAndHashAreCaseSensitive) {
  GPathName upper("/Dir/A.pdf");
  GPathName lower("/dir/a.pdf");
  EXPECT_FALSE(upper == lower);
  EXPECT_TRUE(upper != lower);
  EXPECT_TRUE(upper == GPathName("/Dir/./A.pdf"));
  EXPECT_EQ(upper.Hash(), GPathName(GString::FromUTF8("/Dir/A.pdf")).Hash());
  GHashTable<GPathName, int> jobs;
  jobs.Insert(upper, 1);
  jobs.Insert(lower, 2);
  // Normalises to "/Dir/A.pdf", the key already held by upper, so the value 1 is replaced by 3 and
  // the count stays at 2.
  jobs.Insert(GPathName("/Dir/x/../A.pdf"), 3);
  EXPECT_EQ(2, jobs.Count());
  EXPECT_EQ(3, *jobs.Find(upper));
  EXPECT_EQ(2, *jobs.Find(lower));
}

TEST(PathNameTest, BeginsWithCountsCharacters) {
  EXPECT_TRUE(GPathName("/abc").BeginsWith(GPathName("/ab")));
  EXPECT_TRUE(GPathName("/a/b").BeginsWith(GPathName("/a")));
  EXPECT_FALSE(GPathName("/ab").BeginsWith(GPathName("/abc")));
  EXPECT_FALSE(GPathName("/Abc").BeginsWith(GPathName("/ab")));
}

TEST(PathNameTest, IsUnderComparesWholeComponentsAfterDotsAreResolved) {
  // In "/x/y/a/../../../etc/passwd" the three ".." remove a, y and x, which leaves "/etc/passwd",
  // outside the folder. The next row climbs just as far but comes back to "/x/y/b", so it is
  // under. A relative path keeps a ".." that has nothing to cancel: "a/../../c" becomes "../c",
  // which is under ".." but not under "c".
  struct Case {
    const char* path;
    const char* folder;
    bool under;
  } cases[] = {
      {"/x/y/z.pdf", "/x/y", true},
      {"/x/y/a/b", "/x/y", true},
      {"/x/y/", "/x", true},
      {"/x/yz", "/x/y", false},             // a longer name is another entry
      {"/x/y", "/x/y", false},              // the folder itself
      {"/x/y/.", "/x/y", false},
      {"/x/y/a/..", "/x/y", false},
      {"/x/y/../y/z", "/x/y", true},
      {"/x/y/../z", "/x/y", false},
      {"/x/y/a/../../../etc/passwd", "/x/y", false},
      {"/x/y/a/../../../x/y/b", "/x/y", true},
      {"/x//y///z", "/x/y", true},
      {"/x/./y/z", "/x/y/.", true},
      {"/../x/y/z", "/x/y", true},           // "/.." is "/"
      {"/X/y/z", "/x/y", false},            // case counts
      {"/x/y/z", "/", true},
      {"/", "/", false},
      {"x/y", "/x", false},                 // relative under absolute
      {"/x/y", "x", false},
      {"a/b/../c/d", "a/c", true},
      {"a/../../c", "c", false},
      {"../c", "..", true},
      {"", "/x", false},
      {"/x", "", false},
  };
  for (const Case& c : cases) {
    GPathName path;
    path.SetString(GString::FromUTF8(c.path));  // unnormalised, as a peer may send it
    GPathName folder;
    folder.SetString(GString::FromUTF8(c.folder));
    EXPECT_EQ(c.under, path.IsUnder(folder)) << c.path << " under " << c.folder;
    // Normalising both paths first must not change the answer. It keeps empty components, so
    // IsUnder has to drop those itself in this round too.
    EXPECT_EQ(c.under, GPathName(c.path).IsUnder(GPathName(c.folder))) << c.path << " under " << c.folder;
  }
}

TEST(PathNameTest, FileURL) {
  EXPECT_EQ("file:///my%20files/a.pdf", Utf8(GPathName("/my files/a.pdf").GetFileURL()));
  EXPECT_EQ("file:////srv/share/a", Utf8(GPathName("//srv/share/a").GetFileURL()));
  GPathName current;
  GGetCurrentFolder(current);
  // Stops the test here, because the expected text below is built from this folder.
  ASSERT_FALSE(current.IsEmpty());
  EXPECT_EQ("file://" + Utf8(current.GetPathString()) + "/a%20b", Utf8(GPathName("a b").GetFileURL()));
}

TEST(PathNameTest, PositionsCountUtf16Units) {
  // The letter e is written as \x65 because a plain e after \xA9 would be read as another digit of
  // that escape.
  GPathName path(GString::FromUTF8("/donn\xC3\xA9\x65s/\xF0\x9F\x98\x80.pdf"));
  EXPECT_EQ("\xF0\x9F\x98\x80.pdf", Utf8(path.GetLeafName()));
  // The slash, seven letters and the second slash make 9 units. The accented letter takes two
  // bytes in UTF-8 but one unit here, so counting bytes would give 10.
  EXPECT_EQ(9, path.GetLeafStart());
  EXPECT_EQ("pdf", Utf8(path.GetExtension()));
  EXPECT_EQ("/donn\xC3\xA9\x65s", P(path.GetParent()));
  path.SetBaseName(GString::FromUTF8("\xC3\xA9t\xC3\xA9"));
  EXPECT_EQ("/donn\xC3\xA9\x65s/\xC3\xA9t\xC3\xA9.pdf", P(path));
}

TEST(PathNameTest, HFSConversions) {
  // A relative path of several components starts with ':', and ".." turns into an extra ':', so
  // "a/.." becomes ":a::". Since ':' separates components in that form, a ':' inside a POSIX name
  // becomes '/': "a:b" is the single name "a/b".
  struct Case {
    const char* posix;
    const char* hfs;
  } toHFS[] = {
      {"a/b", ":a:b"},       {"..", "::"}, {"a/..", ":a::"}, {"/x/y", "/:x:y"}, {"/Volumes/Disk/x", "/Volumes/Disk:x"},
      {"/Volumes/Disk", "/Volumes/Disk:"}, {"a:b", "a/b"},   {"", ""},
  };
  for (const Case& c : toHFS) {
    // Old content in the result must be replaced, even when the input is empty.
    GString out("stale");
    GPathName::PosixToHFS(GString(c.posix), out);
    EXPECT_EQ(c.hfs, Utf8(out)) << c.posix;
  }
  // The fields keep their meaning, so hfs is now the input and posix the expected result.
  Case toPosix[] = {
      {"/x/y", "/:x:y"}, {"/Volumes/Disk/x", "/Volumes/Disk:x"}, {"a/b", ":a:b"}, {"..", "::"}, {"a:b", "a/b"}, {"", ""},
  };
  for (const Case& c : toPosix) {
    GString out("stale");
    GPathName::HFSToPosix(GString(c.hfs), out);
    EXPECT_EQ(c.posix, Utf8(out)) << c.hfs;
  }
}

TEST(PathNameTest, ReplaceInvalidFileNameChars) {
  // Each forbidden character gets its own replacement and runs are not merged, so the length stays
  // the same: the six characters "<x>|" with their quotes become "__x___". A single flag leaves
  // the characters of other kinds alone.
  struct Case {
    const char* in;
    int flags;
    const char* out;
  } cases[] = {
      {"a:b/c\\d*e?f", kGFileNameAll, "a_b_c_d_e_f"},
      {"a:b/c\\d", kGFileNameColon, "a_b/c\\d"},
      {"a:b/c", kGFileNameSlash, "a:b_c"},
      {"a:b/c", kGFileNameSlashToo, "a:b_c"},
      {"\"<x>|\"", kGFileNameWindows, "__x___"},
      {"plain", kGFileNameAll, "plain"},
  };
  for (const Case& c : cases) {
    GString name(c.in);
    GReplaceInvalidFileNameChars(name, c.flags, u'_');
    EXPECT_EQ(c.out, Utf8(name)) << c.in;
  }
}
