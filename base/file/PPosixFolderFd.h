#pragma once

#include <string>

// An open folder descriptor for the *at() calls, so that a file is made inside exactly the folder
// that was checked, whatever happens to the path meanwhile. Fd() is -1 when the folder could not
// be opened (errno tells why).
class PPosixFolderFd {
 public:
  explicit PPosixFolderFd(const std::string& path);
  ~PPosixFolderFd();
  PPosixFolderFd(const PPosixFolderFd&) = delete;
  PPosixFolderFd& operator=(const PPosixFolderFd&) = delete;
  int Fd() const { return mFd; }

 private:
  int mFd;
};
