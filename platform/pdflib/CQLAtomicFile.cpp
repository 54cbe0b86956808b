#include "platform/pdflib/CQLAtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cql {

CQLAtomicFile::~CQLAtomicFile() {
  if (mStream) std::fclose(mStream);
  if (!mTemp.empty()) unlink(mTemp.c_str());
}

bool CQLAtomicFile::Open(const std::string& target, std::string& error) {
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
  if (leaf.empty()) {
    error = "The target " + target + " names no file.";
    return false;
  }
  // A short temporary name: a target whose name is near the file system's limit of 255 bytes
  // must still be writable. It names the writing process, so that what a process that died while
  // it wrote left can be told from another's save in progress.
  std::string pattern = folder + (folder.back() == '/' ? "" : "/") + ".qxpdf-" + std::to_string(getpid()) + "-XXXXXX";
  const int fd = mkostemp(&pattern[0], O_CLOEXEC);
  if (fd < 0) {
    error = "Cannot write into the folder of " + target + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp creates owner-only files; outputs are ordinary documents.
  fchmod(fd, 0644);
  mStream = fdopen(fd, "wb");
  if (mStream == nullptr) {
    error = "Cannot write " + target + ": " + std::strerror(errno);
    close(fd);
    unlink(pattern.c_str());
    return false;
  }
  mTarget = target;
  mTemp = pattern;
  return true;
}

bool CQLAtomicFile::Commit(std::string& error) {
  // A write that failed earlier (a full disk) leaves only the stream's error mark: the flush of
  // an emptied buffer succeeds all the same, and the file would be put in place cut short.
  bool ok = std::fflush(mStream) == 0 && !std::ferror(mStream) && fsync(fileno(mStream)) == 0;
  const int savedErrno = errno != 0 ? errno : EIO;
  ok = std::fclose(mStream) == 0 && ok;
  mStream = nullptr;
  if (!ok || std::rename(mTemp.c_str(), mTarget.c_str()) != 0) {
    error = "Cannot write " + mTarget + ": " + std::strerror(ok ? errno : savedErrno);
    return false;
  }
  mTemp.clear();
  return true;
}

}  // namespace cql
