#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/string/tests/Utf8Text.h"

// A fresh folder of its own for each test, removed with everything in it afterwards. Header only,
// so that the test programs of other folders use it too.
class FileTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The folder itself, or a path below it.
  GPathName Path(const std::string& relative = "") const;
  std::string Native(const std::string& relative) const { return mRoot + "/" + relative; }
  // Creates missing folders first.
  void WriteFile(const std::string& relative, const std::string& content) const;
  std::string ReadFile(const std::string& relative) const;
  void MakeFolder(const std::string& relative) const;
  // A symbolic link at relative whose text is target.
  void MakeLink(const std::string& target, const std::string& relative) const;
  bool Exists(const std::string& relative) const;

  std::string mRoot;
};

inline void FileTest::SetUp() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qx-file-test-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  ASSERT_NE(nullptr, mkdtemp(name.data()));
  mRoot = name.data();
}

inline void FileTest::TearDown() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // Read-only folders would keep their entries from a user without root rights.
  for (fs::recursive_directory_iterator it(mRoot, ignored), end; it != end; it.increment(ignored)) {
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(mRoot, ignored);
}

inline GPathName FileTest::Path(const std::string& relative) const {
  return GPathName(relative.empty() ? mRoot.c_str() : Native(relative).c_str());
}

inline void FileTest::WriteFile(const std::string& relative, const std::string& content) const {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(Native(relative)).parent_path(), ignored);
  std::ofstream out(Native(relative), std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << relative;
}

inline std::string FileTest::ReadFile(const std::string& relative) const {
  std::ifstream in(Native(relative), std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

inline void FileTest::MakeFolder(const std::string& relative) const {
  std::error_code error;
  std::filesystem::create_directories(Native(relative), error);
  ASSERT_FALSE(error) << relative;
}

inline void FileTest::MakeLink(const std::string& target, const std::string& relative) const {
  ASSERT_EQ(0, symlink(target.c_str(), Native(relative).c_str())) << relative;
}

inline bool FileTest::Exists(const std::string& relative) const {
  struct stat status;
  return lstat(Native(relative).c_str(), &status) == 0;
}

// What a call raised: the Windows error number of a PWin32SystemException, the code of any
// other GException, 0 when it raised nothing.
template <class F>
int RaisedBy(F call) {
  try {
    call();
  } catch (const PWin32SystemException& e) {
    return e.GetWin32Error();
  } catch (const GException& e) {
    return e.GetCode();
  }
  return 0;
}

// The description (context, ": ", message) of what a call raised; empty when it raised nothing.
template <class F>
std::string DescriptionOf(F call) {
  try {
    call();
  } catch (const GException& e) {
    GString text;
    e.GetDescription(text);
    return Utf8(text);
  }
  return std::string();
}
