#include "processing/interface/GQXLPInputFile.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "base/file/PPosixSupport.h"

namespace {

// The path with every link resolved, or empty when it cannot be resolved (a dangling link).
std::string Resolved(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::string();
  std::string text(resolved);
  free(resolved);
  return text;
}

bool IsInside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

GString Text(const std::string& utf8) { return GString::FromUTF8(utf8.c_str(), static_cast<int>(utf8.size())); }

}  // namespace

bool GQXLPInputFile::IsLink(const GPathName& file) {
  struct stat own {};
  return lstat(PPosixNativeBytes(file).CStr(), &own) == 0 && S_ISLNK(own.st_mode);
}

GQXLPInputFile::Verdict GQXLPInputFile::Judge(const GPathName& file, const GPathName& inputFolder) {
  mOpenPath = file;
  mDevice = 0;
  mInode = 0;
  mReason.Clear();
  const std::string path(PPosixNativeBytes(file).CStr());
  struct stat own {};
  if (lstat(path.c_str(), &own) != 0) return kNotChecked;
  if (!S_ISLNK(own.st_mode)) {
    mDevice = static_cast<uint64_t>(own.st_dev);
    mInode = static_cast<uint64_t>(own.st_ino);
    return kOpen;
  }
  const std::string target = Resolved(path);
  struct stat aim {};
  if (target.empty() || stat(target.c_str(), &aim) != 0) {
    mReason = GString("it is a symbolic link whose target cannot be reached, and it is not opened.");
    return kRefused;
  }
  const std::string tree = inputFolder.IsEmpty() ? std::string() : Resolved(PPosixNativeBytes(inputFolder).CStr());
  if (own.st_uid != aim.st_uid && !IsInside(target, tree)) {
    mReason = GString(
        "it is a symbolic link to a file that the link's owner does not own, outside the input folder, and it is not "
        "opened.");
    return kRefused;
  }
  mOpenPath = GPathName(Text(target));
  mDevice = static_cast<uint64_t>(aim.st_dev);
  mInode = static_cast<uint64_t>(aim.st_ino);
  return kOpen;
}
