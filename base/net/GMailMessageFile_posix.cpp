/*
 * Creates a uniquely named mail file, lets the caller fill it through a stream over its
 * descriptor, and unlinks it in the destructor. The constructor opens the descriptor and hands it
 * to a DescriptorStream; Stream and Close both reach that one object, so the size returned is the
 * count of bytes written through it.
 */
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/error/GErrorContext.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GFileSystem.h"
#include "base/file/PPosixWriteAll.h"
#include "base/net/GMailMessageFile.h"
#include "base/stream/GOutputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/string/GUTF8String.h"

namespace {
// Writes to the descriptor that the unique name was created with, so that nobody can slip another
// file in under the name between its creation and the writing.
class DescriptorStream : public GOutputStream {
 public:
  explicit DescriptorStream(int fd) : mFd(fd) {}
  ~DescriptorStream() override {
    if (mFd >= 0) close(mFd);
  }

  int Write(const GBuffer& buffer) override {
    const int err = PPosixWriteAll(mFd, buffer.Data(), static_cast<size_t>(buffer.Length()));
    if (err != 0) ThrowErrno(err);
    mSize += buffer.Length();
    return buffer.Length();
  }

  int64_t Close() {
    if (mFd >= 0) {
      int fd = mFd;
      // Cleared before close, so that the destructor does not close the same number again after a
      // failure; a second Close just returns the size.
      mFd = -1;
      if (close(fd) != 0) ThrowErrno(errno);
    }
    return mSize;
  }

 private:
  int mFd;
  int64_t mSize = 0;
};

}  // namespace

GMailMessageFile::GMailMessageFile(const GPathName& folder, const GString& name) {
  ThrowIfRelativePath(folder);
  GErrorContext::Scope scope(folder);
  if (!GFolderExists(folder)) GCreateFolder(folder);
  std::string leaf = GUTF8String(name);
  for (char& c : leaf) {
    if (c == '/') c = '_';
  }
  std::string pattern = GUTF8String(folder.GetNativePath()) + "/" + leaf + "XXXXXX.msg";
  // mkostemps overwrites the six X in place, so it needs a writable, null-terminated copy; 4 is
  // the length of ".msg".
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  // O_EXCL (implied) refuses an existing name, a symbolic link included; the mode is 0600.
  int fd = mkostemps(buffer.data(), 4, O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) ThrowErrno(errno);
  try {
    mStream.reset(new DescriptorStream(fd));
    // The stream owns the descriptor from here on: if making the path throws, the handler must
    // only unlink, not close it too.
    fd = -1;
    mPath = GPathName(buffer.data());
  } catch (...) {
    if (fd >= 0) close(fd);
    unlink(buffer.data());
    throw;
  }
}

GMailMessageFile::~GMailMessageFile() {
  mStream.reset();
  GBuffer bytes = mPath.GetNativePath().ToUTF8();
  unlink(bytes.CStr());
}

GOutputStream& GMailMessageFile::Stream() { return *mStream; }

int64_t GMailMessageFile::Close() { return static_cast<DescriptorStream&>(*mStream).Close(); }
