/*
 * Answers questions about paths through stat and mkdir; a failed stat reads as "no" in the two
 * tests and as 0 in the stamp.
 */
#include "platform/pdflib/CQLFileSystem.h"

#include <cerrno>
#include <sys/stat.h>

namespace cql {

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  // Each prefix that ends before a slash is created in turn: "a/b" makes "a", then "a/b". Starting
  // at 1 skips the empty prefix of an absolute path.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    // EEXIST is also what a plain file gives, so the IsFolder test at the end decides.
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return IsFolder(path);
}

long long FileStamp(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return (static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec) ^
         (static_cast<long long>(st.st_size) << 1);
}

}  // namespace cql
