/*
 * Checks NoxFileSpecURL, which splits a file URL or a relative path into decoded components and
 * writes them back as escaped text. The parsing tests work on text alone and use plain TEST; the
 * round trip needs real folders and uses the fixture. Data runs from text to components to a
 * NoxFileSpec and back, and a text that cannot be decoded without doubt makes the whole URL
 * invalid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sysframework/file/NoxFileSpecURL.h"
#include "sysframework/testing/SysFileTestSupport.h"
#include "testing/FileTest.h"

using namespace NimSys;

class FileUrlTest : public FileTest {};

TEST(FileUrlParseTest, ComponentsAndTextWrittenBack) {
  struct Case {
    const char* text;
    std::vector<std::u16string> components;
    bool folder;
    const char* written;
  };
  const Case cases[] = {
      {"FILE:///a/./b//c.pdf", {u"a", u"b", u"c.pdf"}, false, "file:///a/b/c.pdf"},
      {"file:///data/f.txt", {u"data", u"f.txt"}, false, "file:///data/f.txt"},
      {"file:///my%20docs/caf%c3%a9/", {u"my docs", u"caf\u00E9"}, true, "file:///my%20docs/caf%c3%a9/"},
      {"file:///a/%2e/b", {u"a", u"b"}, false, "file:///a/b"},
      {"/x/y", {u"x", u"y"}, false, "file:///x/y"},
      {"a/./b//c", {u"a", u"b", u"c"}, false, "a/b/c"},
      {"", {}, true, "./"},
  };
  for (const auto& c : cases) {
    NoxFileSpecURL url(c.text);
    EXPECT_EQ(c.components, url.getComponents()) << c.text;
    EXPECT_EQ(c.folder, url.isFolder()) << c.text;
    EXPECT_STREQ(c.written, url.getUrl()) << c.text;
  }
  NoxFileSpecURL remote("file://server/share/x.pdf");
  EXPECT_EQ(u"server", remote.getHost().host);
  EXPECT_EQ((std::vector<std::u16string>{u"share", u"x.pdf"}), remote.getComponents());
  NoxFileSpec target;
  EXPECT_FALSE(remote.toFileSpec(target, false));  // no shares of other machines here
  EXPECT_FALSE(target.isValid());
}

TEST(FileUrlParseTest, ComponentsThatDecodeToAnotherPlaceAreInvalid) {
  // A decoded "/" or zero would name another file than the text shows; an over-long form is a
  // "/" or "." in disguise.
  for (const char* text : {"file:///a/b%2fc", "file:///a/b%00c", "file:///a/%c0%af", "file:///a/%2?x", "file:///a/%ff"}) {
    NoxFileSpecURL url(text);
    EXPECT_FALSE(url.isValid()) << text;
    EXPECT_STREQ("", url.getUrl()) << text;
  }
}

TEST(FileUrlParseTest, NavigationOnComponents) {
  NoxFileSpecURL file("a/b/f.txt");
  EXPECT_TRUE(file.isRelative());
  EXPECT_FALSE(file.hasSubfolder(u"b"));
  // Unlike the move on a NoxFileSpec, this one keeps the file name and removes the folder before
  // it: a/b/f.txt becomes a/f.txt.
  EXPECT_TRUE(file.moveUp());
  EXPECT_STREQ("a/f.txt", file.getUrl());
  // The new folder goes in front of the file name. Components are held decoded, so the blank
  // becomes "%20" only in getUrl(), and getFolderName() returns it as a blank.
  EXPECT_TRUE(file.enterSubfolder(u"sub dir", false));
  EXPECT_STREQ("a/sub%20dir/f.txt", file.getUrl());
  std::u16string name;
  EXPECT_TRUE(file.getName(name));
  EXPECT_EQ(u"f.txt", name);
  EXPECT_TRUE(file.getFolderName(name));
  EXPECT_EQ(u"sub dir", name);

  NoxFileSpecURL folder("a/b/");
  EXPECT_TRUE(folder.moveUp());
  EXPECT_STREQ("a/", folder.getUrl());
  EXPECT_TRUE(folder.appendRelativePath("c/d.txt"));
  EXPECT_STREQ("a/c/d.txt", folder.getUrl());
  // An absolute path cannot be appended to a folder and is refused.
  EXPECT_FALSE(folder.appendRelativePath("/abs"));
}

TEST_F(FileUrlTest, FileSpecsRoundTrip) {
  MakeFolder("data");
  WriteFile("data/f.txt", "x");
  NoxFileSpec spec = SpecOf(mRoot + "/data/f.txt");
  NoxFileSpecURL url;
  ASSERT_TRUE(url.setFileSpec(spec));
  std::string text = url.getUrl();
  EXPECT_EQ(0u, text.find("file:///"));
  // "/data/f.txt" has 11 characters, so this checks that the URL ends with it.
  EXPECT_EQ(text.size() - 11, text.find("/data/f.txt"));
  EXPECT_NE(std::string::npos, text.find("qx%2dfile%2dtest"));  // "-" is escaped

  NoxFileSpecURL parsed(url.getUrl());
  NoxFileSpec back;
  ASSERT_TRUE(parsed.toFileSpec(back, false));
  EXPECT_EQ(mRoot + "/data/f.txt", PathOf(back));

  NoxFileSpecURL folderUrl(("file://localhost" + mRoot + "/data/").c_str());
  NoxFileSpec folder;
  ASSERT_TRUE(folderUrl.toFileSpec(folder, false));
  EXPECT_EQ(mRoot + "/data/", PathOf(folder));

  NoxFileSpecURL create(("file://" + mRoot + "/made/deeper/").c_str());
  NoxFileSpec made;
  EXPECT_FALSE(create.toFileSpec(made, false));
  // With the create flag both missing levels, "made" and "deeper", are created in one call.
  EXPECT_TRUE(create.toFileSpec(made, true));
  EXPECT_TRUE(Exists("made/deeper"));

  NoxFileSpec root = SpecOf("/");
  EXPECT_FALSE(url.setFileSpec(root));  // a URL needs a component
}
