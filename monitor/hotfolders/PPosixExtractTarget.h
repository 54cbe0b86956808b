#pragma once

class GBuffer;
class GPathName;

// The file an archive entry is extracted into: below the destination folder, at the entry's
// relative name, with missing folders created on the way. No link is followed below the
// destination (a link planted at a folder or at the file makes the extraction fail rather than
// write elsewhere), and an existing file is replaced whole. Failures raise
// PWin32SystemException.
class PPosixExtractTarget {
 public:
  // The relative name has no ".." component (the caller checked it). With folderOnly every
  // component is a folder, and nothing is opened for writing.
  PPosixExtractTarget(const GPathName& destination, const GPathName& relative, bool folderOnly = false);
  ~PPosixExtractTarget();
  PPosixExtractTarget(const PPosixExtractTarget&) = delete;
  PPosixExtractTarget& operator=(const PPosixExtractTarget&) = delete;

  void Write(const GBuffer& bytes);
  void Close();

 private:
  int mFd;
};
