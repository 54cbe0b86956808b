/*
 * Checks how NoxFileSpec turns path texts into a folder and a name, and how it behaves as it is
 * moved, edited and compared with the disk. A spec is made without the file having to exist;
 * queries such as exists() look at the disk later and can change the spec, by clearing it or by
 * turning it into a folder spec. The order of calls in a test therefore matters: isValid() before
 * exists() may answer differently from isValid() after it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/testing/SysFileTestSupport.h"
#include "testing/FileTest.h"

using namespace NimSys;

class FileSpecTest : public FileTest {};

TEST_F(FileSpecTest, TextsResolveToFolderAndName) {
  MakeFolder("data");
  struct Case {
    std::string text;
    std::string parent;
    std::string name;
    bool folder;
  };
  // The parent text carries no closing "/" except for the root itself, while PathOf() of a folder
  // spec ends in one. Quotes around the whole text are stripped, quotes inside a name stay. The
  // ".." removes "x" as text, since no such folder was made.
  const Case cases[] = {
      {"/", "/", "", true},
      {mRoot + "/data/", mRoot + "/data", "", true},
      {mRoot + "/data", mRoot + "/data", "", true},  // an existing folder without the "/"
      {"\"" + mRoot + "/data/f.txt\"", mRoot + "/data", "f.txt", false},
      {mRoot + "/./data//x/../f.txt", mRoot + "/data", "f.txt", false},
      {mRoot + "/data/a:b.pdf", mRoot + "/data", "a:b.pdf", false},  // a legal name here
      {mRoot + "/data/say \"hi\".txt", mRoot + "/data", "say \"hi\".txt", false},
      {"/f.txt", "/", "f.txt", false},
  };
  for (const auto& c : cases) {
    NoxFileSpec spec = SpecOf(c.text);
    EXPECT_TRUE(spec.isValid()) << c.text;
    std::string parent = WideToUtf8(spec.getParentText());
    EXPECT_EQ(c.parent, parent) << c.text;
    EXPECT_EQ(c.name, WideToUtf8(spec.getNameText())) << c.text;
    EXPECT_EQ(c.folder, spec.getFolderFlag()) << c.text;
  }
  NoxFileSpec folder = SpecOf(mRoot + "/data");
  EXPECT_EQ(mRoot + "/data/", PathOf(folder));
  NoxFileSpec root = SpecOf("/");
  EXPECT_EQ("/", PathOf(root));
  // The root has no parent, so moving up fails.
  EXPECT_FALSE(root.moveUp());
  EXPECT_FALSE(SpecOf("").isValid());

  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
  // A relative text is resolved against the working directory, which belongs to the whole process.
  // The checks up to the chdir() back are EXPECTs, since an ASSERT that fails would leave the
  // tests after it in the wrong folder.
  ASSERT_EQ(0, chdir(mRoot.c_str()));
  NoxFileSpec relative = SpecOf("data/g.txt");
  EXPECT_EQ(mRoot + "/data/g.txt", PathOf(relative));
  ASSERT_EQ(0, chdir(cwd));
}

TEST_F(FileSpecTest, MissingFileKeepsTheSpecMissingFolderClearsIt) {
  MakeFolder("data");
  NoxFileSpec fresh = SpecOf(mRoot + "/data/new.txt");
  EXPECT_FALSE(fresh.exists());
  EXPECT_TRUE(fresh.isValid());
  // The last error tells the cases apart: 2 for a missing file in an existing folder, 3 for a
  // missing folder, 206 for a name that is too long. Only the first leaves the spec valid, so that
  // the file can still be created.
  EXPECT_EQ(2u, fresh.getLastError());

  NoxFileSpec orphan = SpecOf(mRoot + "/missing/new.txt");
  // Making the spec does not look for the folder; it is exists() that finds it missing and clears
  // the spec.
  EXPECT_TRUE(orphan.isValid());
  EXPECT_FALSE(orphan.exists());
  EXPECT_EQ(3u, orphan.getLastError());
  EXPECT_FALSE(orphan.isValid());
  EXPECT_FALSE(orphan.setFileName(u"other.txt"));  // no bare name left behind
  EXPECT_FALSE(orphan.isValid());

  // 300 characters exceed the 255 bytes that a name may have.
  NoxFileSpec tooLong = SpecOf(mRoot + "/data/" + std::string(300, 'x'));
  EXPECT_FALSE(tooLong.exists());
  EXPECT_EQ(206u, tooLong.getLastError());
  EXPECT_FALSE(tooLong.isValid());

  // A folder that appears under a file spec's name turns that file spec into a folder spec.
  NoxFileSpec later = SpecOf(mRoot + "/data/later");
  MakeFolder("data/later");
  // The spec was made before the folder, so it still holds "later" as a file name; isFolder()
  // looks at the disk and converts it.
  EXPECT_TRUE(later.isFolder());
  EXPECT_EQ(mRoot + "/data/later/", PathOf(later));
}

TEST_F(FileSpecTest, Navigation) {
  MakeFolder("a/b");
  WriteFile("a/b/f.txt", "x");
  NoxFileSpec spec = SpecOf(mRoot + "/a/b/f.txt");
  ASSERT_TRUE(spec.moveUp());
  EXPECT_EQ(mRoot + "/a/", PathOf(spec));

  NoxFileSpec file = SpecOf(mRoot + "/a/b/f.txt");
  std::u16string folderName;
  EXPECT_TRUE(file.getFolderName(folderName));
  EXPECT_EQ(u"b", folderName);
  EXPECT_TRUE(file.enterSiblingFolder(u"b", false));  // up to a, into b again: the name is gone
  EXPECT_EQ(mRoot + "/a/b/", PathOf(file));

  NoxFileSpec down = SpecOf(mRoot + "/a/");
  // An empty name succeeds and leaves the spec where it is, so the next call still starts from a.
  EXPECT_TRUE(down.enterSubfolder(u"", false));
  EXPECT_TRUE(down.enterSubfolder(u"new", true));
  EXPECT_TRUE(Exists("a/new"));
  EXPECT_FALSE(down.enterSubfolder(u"x/y", true));  // one level only
  EXPECT_FALSE(Exists("a/new/x"));

  NoxFileSpec missing = SpecOf(mRoot + "/a/");
  // Without the create flag a missing subfolder is a failure that also clears the spec; a caller
  // who needs the old place must keep a copy.
  EXPECT_FALSE(missing.enterSubfolder(u"x", false));
  EXPECT_FALSE(missing.isValid());

  NoxFileSpec withFile = SpecOf(mRoot + "/a/f.txt");
  EXPECT_TRUE(withFile.enterSubfolder("b", false));  // the file moves one folder down
  EXPECT_EQ(mRoot + "/a/b/f.txt", PathOf(withFile));
  EXPECT_TRUE(withFile.exists());

  NoxFileSpec rootFile = SpecOf("/");
  std::u16string rootName;
  // The root has no name of its own, so "/" stands in for it.
  EXPECT_TRUE(rootFile.getFolderName(rootName));
  EXPECT_EQ(u"/", rootName);
}

TEST_F(FileSpecTest, VisibilityAndReadOnly) {
  MakeFolder(".cache");
  WriteFile("plain.txt", "x");
  NoxFileSpec hidden = SpecOf(mRoot + "/.cache");
  EXPECT_FALSE(hidden.isVisible());
  NoxFileSpec missing = SpecOf(mRoot + "/.nothing");
  // A leading dot hides only something that exists; a missing file counts as visible, and as
  // writable further down.
  EXPECT_TRUE(missing.isVisible());
  NoxFileSpec plain = SpecOf(mRoot + "/plain.txt");
  EXPECT_TRUE(plain.isVisible());
  EXPECT_FALSE(plain.isReadOnly());
  ASSERT_EQ(0, chmod(Native("plain.txt").c_str(), 0444));
  // The same spec answered false just before, so the permission has to be read from the disk on
  // each call.
  EXPECT_TRUE(plain.isReadOnly());
  EXPECT_FALSE(missing.isReadOnly());
}

TEST_F(FileSpecTest, ExtensionEdits) {
  NoxFileSpec spec = SpecOf(mRoot + "/readme");
  // The flag decides whether a name without an extension may gain one. With false the call fails
  // and "readme" stays as it is.
  EXPECT_FALSE(spec.replaceExtension(u"pdf", false, 0));
  EXPECT_EQ(u"readme", spec.getNameText());
  EXPECT_TRUE(spec.replaceExtension("pdf", true, 0));
  EXPECT_EQ(u"readme.pdf", spec.getNameText());
  EXPECT_TRUE(spec.insertBeforeExtension(u"_1"));
  EXPECT_EQ(u"readme_1.pdf", spec.getNameText());
  std::u16string extension;
  EXPECT_TRUE(spec.getExtension(extension));
  EXPECT_EQ(u"pdf", extension);
  EXPECT_TRUE(spec.removeExtension());
  EXPECT_EQ(u"readme_1", spec.getNameText());

  NoxFileSpec dotted = SpecOf(mRoot + "/.profile");
  // A leading dot counts as the start of an extension, so all of ".profile" behind the dot is
  // returned.
  EXPECT_TRUE(dotted.getExtension(extension));
  EXPECT_EQ(u"profile", extension);

  // Names here end at 255 bytes, so the limit is lowered to show the cuts.
  std::u16string longName(18, u'n');
  struct Case {
    int32_t mode;
    bool answer;
    std::u16string name;
  };
  // 18 characters plus ".pdf" make 22, two more than the limit of 20. Mode 0 leaves the name
  // alone, mode 1 shortens the name to 16 + 4 and mode 2 shortens the extension to 18 + 2. The
  // answer is false in all three, even where the name was changed.
  const Case cases[] = {
      {0, false, longName},
      {1, false, std::u16string(16, u'n') + u".pdf"},
      {2, false, longName + u".p"},
  };
  for (const auto& c : cases) {
    NoxFileSpec overflow = SpecOf(mRoot + "/x");
    // The limit is held against the name alone here: the folder in front of it is not counted, or
    // not even 20 characters would fit.
    overflow.setMaxPathLength(20);
    overflow.setName(longName.c_str());
    EXPECT_EQ(c.answer, overflow.appendExtension(u"pdf", c.mode)) << c.mode;
    EXPECT_EQ(c.name, overflow.getNameText()) << c.mode;
    EXPECT_LE(overflow.getNameText().size(), 20u);
  }
}

TEST_F(FileSpecTest, RootsAndUrlRoots) {
  NoxFileSpec spec;
  EXPECT_TRUE(spec.setRoot(u"data"));
  EXPECT_EQ("/data/", PathOf(spec));
  // "localhost" means this machine and is accepted. Any other host, like "server" below, fails and
  // clears the spec.
  EXPECT_TRUE(spec.setUrlRoot(u"srv", "file", NoxUrlHost{u"localhost"}));
  EXPECT_EQ("/srv/", PathOf(spec));
  EXPECT_FALSE(spec.setUrlRoot(u"share", "file", NoxUrlHost{u"server"}));
  EXPECT_FALSE(spec.isValid());

  NoxFileSpec copy(SpecOf(mRoot + "/missing/f"));
  // Called for its side effect: the missing folder leaves an error in the spec, and the copy made
  // next must start with 0 instead of taking it over.
  copy.exists();
  NoxFileSpec second(copy);
  EXPECT_EQ(0u, second.getLastError());
}
