// A move that renames on the way: one step, into a folder made when missing, never over a file.
#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "testing/FileTest.h"

TEST_F(FileTest, MoveUnderANewNameNeverReplaces) {
  WriteFile("in/a.pdf", "original");
  GPathName moved;
  GMove(Path("in/a.pdf"), Path("out/sub"), GString("b.pdf"), moved, false);
  EXPECT_EQ(Path("out/sub/b.pdf"), moved);
  EXPECT_EQ("original", ReadFile("out/sub/b.pdf"));
  EXPECT_FALSE(Exists("in/a.pdf"));

  WriteFile("in/c.pdf", "second");
  EXPECT_EQ(183, RaisedBy([&] { GMove(Path("in/c.pdf"), Path("out/sub"), GString("b.pdf"), moved, false); }));
  EXPECT_EQ("second", ReadFile("in/c.pdf"));
  EXPECT_EQ("original", ReadFile("out/sub/b.pdf"));
  EXPECT_EQ(2, RaisedBy([&] { GMove(Path("in/missing.pdf"), Path("out"), GString("x.pdf"), moved, false); }));
}
