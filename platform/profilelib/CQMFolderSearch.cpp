/*
 * Walks a folder depth first and stops at the first file whose rules match the original.
 * FindIdentical opens the top folder and hands its descriptor to Search, which lists, compares and
 * descends relative to open descriptors. The path strings run alongside to name the result.
 */
#include "platform/profilelib/CQMFolderSearch.h"

#include "platform/profilelib/CQMRuleText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cqm {
namespace {

class Search {
 public:
  Search(const CQMRuleText& original, int32_t compare, bool subFolders)
      : mOriginal(original), mCompare(compare), mSubFolders(subFolders) {}

  // True when a match was found (in found).
  bool Folder(int fd, const std::string& path, int depth, std::string& found) {
    std::vector<std::string> files, folders;
    // A sub-folder that cannot be listed counts as one without a match, so the search goes on
    // elsewhere.
    if (!List(fd, files, folders)) return false;
    for (const std::string& name : files) {
      if (Matches(fd, name, path + "/" + name)) {
        found = path + "/" + name;
        return true;
      }
    }
    // The top folder has depth 0. Files at depth 32 are still compared, but nothing below them is
    // entered.
    if (!mSubFolders || depth >= CQMFolderSearch::kMaxDepth) return false;
    for (const std::string& name : folders) {
      // O_NOFOLLOW matters even though List left links out: the entry may have been replaced by a
      // link since.
      const int sub = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) continue;
      const bool hit = Folder(sub, path + "/" + name, depth + 1, found);
      close(sub);
      if (hit) return true;
    }
    return false;
  }

 private:
  // The regular files and the folders of a folder, each in name order. Links and other entries
  // are left out.
  static bool List(int fd, std::vector<std::string>& files, std::vector<std::string>& folders) {
    // closedir closes the descriptor it was given, while the caller still needs fd to open the
    // files and sub-folders.
    const int copy = dup(fd);
    if (copy < 0) return false;
    DIR* dir = fdopendir(copy);
    if (dir == nullptr) {
      close(copy);
      return false;
    }
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat st {};
      if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISREG(st.st_mode))
        files.push_back(name);
      else if (S_ISDIR(st.st_mode))
        folders.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting makes the first match the same on every run.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    return true;
  }

  bool Matches(int fd, const std::string& name, const std::string& path) const {
    CQMRuleText candidate;
    std::string ignored;
    // A file that cannot be read as a rule text is passed over, and its message is dropped.
    if (CQMRuleText::Read(fd, name, path, false, false, candidate, ignored) != CQM_OK) return false;
    if (candidate.SameFileAs(mOriginal) || candidate.mKind != mOriginal.mKind) return false;
    if (mCompare == CQM_COMPARE_BYTES) return candidate.mBytes == mOriginal.mBytes;
    return candidate.mNormalised == mOriginal.mNormalised;
  }

  const CQMRuleText& mOriginal;
  const int32_t mCompare;
  const bool mSubFolders;
};

}  // namespace

CQM_Result CQMFolderSearch::FindIdentical(const CQMRuleText& original, const std::string& folder, bool subFolders,
                                          int32_t compare, std::string& found, std::string& error) {
  found.clear();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = folder + ": the folder does not exist (" + std::strerror(errno) + ")";
    return CQM_ERR_FOLDER_NOT_FOUND;
  }
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // "/lists//" becomes "/lists", and "/" becomes empty, so that joining with "/" and a name gives
  // no double slash.
  if (base == "/") base.clear();
  // The result can be ignored: found stays empty without a match, and that is no error.
  Search(original, compare, subFolders).Folder(fd, base, 0, found);
  close(fd);
  return CQM_OK;
}

}  // namespace cqm
