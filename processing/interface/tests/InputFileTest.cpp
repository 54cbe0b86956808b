// Which file a job may open: a link in a shared input folder is followed only where its owner owns
// the target or the target lies inside the input folder, and the file chosen is named with its
// device and inode.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "processing/interface/GQXLPInputFile.h"
#include "testing/TempFolder.h"

namespace {

GPathName Path(const std::string& utf8) { return GPathName(GString::FromUTF8(utf8.c_str())); }

std::string Utf8(const GString& text) { return std::string(text.ToUTF8().CStr()); }

TEST(InputFileTest, LinksAreFollowedOnlyWhereTheKernelsRuleForProtectedLinksWould) {
  TempFolder folder("qx-input-file");
  const std::string in = folder.File("in");
  ASSERT_EQ(0, mkdir(in.c_str(), 0777));
  std::ofstream(in + "/plain.pdf") << "%PDF-1.4";
  std::ofstream(in + "/thumbs.db") << "%PDF-1.4";
  std::ofstream(folder.File("outside.pdf")) << "%PDF-1.4";
  ASSERT_EQ(0, symlink((in + "/thumbs.db").c_str(), (in + "/inside.pdf").c_str()));
  ASSERT_EQ(0, symlink(folder.File("outside.pdf").c_str(), (in + "/outside.pdf").c_str()));
  ASSERT_EQ(0, symlink(folder.File("gone.pdf").c_str(), (in + "/dangling.pdf").c_str()));
  // Only root can give a link to another user: then the link's owner no longer owns the target.
  const bool root = geteuid() == 0;
  if (root) {
    for (const char* link : {"/inside.pdf", "/outside.pdf"})
      ASSERT_EQ(0, lchown((in + link).c_str(), 65534, 65534));
  }

  struct Case {
    const char* leaf;
    GQXLPInputFile::Verdict verdict;
    std::string opens;
  };
  const Case cases[] = {
      {"plain.pdf", GQXLPInputFile::kOpen, in + "/plain.pdf"},
      {"inside.pdf", GQXLPInputFile::kOpen, in + "/thumbs.db"},
      {"outside.pdf", root ? GQXLPInputFile::kRefused : GQXLPInputFile::kOpen, folder.File("outside.pdf")},
      {"dangling.pdf", GQXLPInputFile::kRefused, ""},
      {"missing.pdf", GQXLPInputFile::kNotChecked, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leaf);
    GQXLPInputFile input;
    EXPECT_EQ(input.Judge(Path(in + "/" + c.leaf), Path(in)), c.verdict);
    if (c.verdict == GQXLPInputFile::kRefused) {
      EXPECT_FALSE(input.mReason.IsEmpty());
      // The reason never names the target.
      EXPECT_EQ(Utf8(input.mReason).find(folder.Path()), std::string::npos) << Utf8(input.mReason);
    }
    if (c.verdict != GQXLPInputFile::kOpen) continue;
    struct stat target {};
    ASSERT_EQ(0, stat(c.opens.c_str(), &target));
    EXPECT_EQ(input.mDevice, static_cast<uint64_t>(target.st_dev));
    EXPECT_EQ(input.mInode, static_cast<uint64_t>(target.st_ino));
    char* resolved = realpath(c.opens.c_str(), nullptr);
    ASSERT_NE(resolved, nullptr);
    const bool isLink = std::string(c.leaf) != "plain.pdf";
    EXPECT_EQ(Utf8(input.mOpenPath.GetInternalString()), isLink ? std::string(resolved) : c.opens);
    free(resolved);
  }
  EXPECT_TRUE(GQXLPInputFile::IsLink(Path(in + "/inside.pdf")));
  EXPECT_FALSE(GQXLPInputFile::IsLink(Path(in + "/plain.pdf")));
}

}  // namespace
