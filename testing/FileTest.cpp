/*
 * Gives each test a temporary folder and helpers that take paths relative to it. SetUp must have
 * run before any helper, since they build on mRoot.
 */
#include "testing/FileTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/TempFolder.h"

// Defined here because the header only declares TempFolder, and the unique_ptr needs the whole
// type to delete it.
FileTest::FileTest() = default;

FileTest::~FileTest() = default;

void FileTest::SetUp() {
  mFolder = std::make_unique<TempFolder>("qx-file-test");
  mRoot = mFolder->Path();
  // With an empty root, Native would give paths directly below "/".
  ASSERT_FALSE(mRoot.empty());
}

void FileTest::TearDown() { mFolder.reset(); }

GPathName FileTest::Path(const std::string& relative) const {
  return GPathName(relative.empty() ? mRoot.c_str() : Native(relative).c_str());
}

void FileTest::WriteFile(const std::string& relative, const std::string& content) const {
  std::error_code ignored;
  // A failure here is not checked: the stream below then cannot open the file, and that fails the
  // test.
  std::filesystem::create_directories(std::filesystem::path(Native(relative)).parent_path(), ignored);
  std::ofstream out(Native(relative), std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << relative;
}

std::string FileTest::ReadFile(const std::string& relative) const {
  std::ifstream in(Native(relative), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void FileTest::MakeFolder(const std::string& relative) const {
  std::error_code error;
  std::filesystem::create_directories(Native(relative), error);
  ASSERT_FALSE(error) << relative;
}

void FileTest::MakeLink(const std::string& target, const std::string& relative) const {
  ASSERT_EQ(0, symlink(target.c_str(), Native(relative).c_str())) << relative;
}

bool FileTest::Exists(const std::string& relative) const {
  struct stat status;
  // lstat does not follow links, so a link whose target is missing still counts as existing.
  return lstat(Native(relative).c_str(), &status) == 0;
}
