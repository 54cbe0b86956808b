/*
 * Loads the string tables once for the test program and gives each test its own temporary folder,
 * with helpers that take paths relative to it. SetUp stores the folder's name in mRoot, on which
 * the helpers build, and TearDown removes the tree.
 */
#include "base/file/tests/FileTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/locale/GBaseStringTables.h"
#include "base/locale/GLocalization.h"

namespace {
// Exceptions read their messages and context texts from the string tables.
class StringTables : public testing::Environment {
 public:
  void SetUp() override {
    GLocalization::Init();
    GRegisterBaseStringTables();
  }
};
// Registered while statics are initialized, before the tests run; googletest owns the object.
testing::Environment* const gStringTables = testing::AddGlobalTestEnvironment(new StringTables);
}  // namespace

void FileTest::SetUp() {
  // TMPDIR counts only when it is an absolute path; otherwise /tmp is used.
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qx-file-test-XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable, terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  ASSERT_NE(nullptr, mkdtemp(name.data()));
  mRoot = name.data();
}

void FileTest::TearDown() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // Read-only folders would keep their entries from a user without root rights.
  for (fs::recursive_directory_iterator it(mRoot, ignored), end; it != end; it.increment(ignored)) {
    // Links are skipped because changing permissions follows them and could alter something
    // outside the test folder.
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(mRoot, ignored);
}

GPathName FileTest::Path(const std::string& relative) const {
  return GPathName(relative.empty() ? mRoot.c_str() : Native(relative).c_str());
}

void FileTest::WriteFile(const std::string& relative, const std::string& content) const {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(Native(relative)).parent_path(), ignored);
  std::ofstream out(Native(relative), std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << relative;
}

// A missing file reads as empty text; use Exists to tell the two apart.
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
  // The target is stored as text and need not exist.
  ASSERT_EQ(0, symlink(target.c_str(), Native(relative).c_str())) << relative;
}

bool FileTest::Exists(const std::string& relative) const {
  struct stat status;
  // With lstat a link counts even when its target is missing.
  return lstat(Native(relative).c_str(), &status) == 0;
}
