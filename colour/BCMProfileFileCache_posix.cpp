#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/PPosixSupport.h"
#include "base/file/PPosixWriteAll.h"
#include "base/string/GBuffer.h"
#include "colour/BCMProfileFileCache.h"

namespace {

constexpr int kNumbers = 1000000;  // six digits in place of "XXXXXX"
constexpr int kAllTaken = 40063;

std::atomic<int> gNext{-1};

int NextNumber() {
  int current = gNext.load();
  for (;;) {
    int value = current < 0 ? static_cast<int>((static_cast<unsigned>(time(nullptr)) ^ static_cast<unsigned>(getpid())) % kNumbers)
                            : current;
    if (gNext.compare_exchange_weak(current, (value + 1) % kNumbers)) return value;
  }
}

}  // namespace

// The temporary folder is shared with every other local user, who may plant a file or a link
// under the next name: the file is only ever created anew (O_EXCL, which also refuses a link of
// that name), owner-only, and written through the descriptor that created it, never reopened by
// name.
GPathName BCMProfileFileCache::WriteNewFile(const GPathName& folder, const GBuffer& bytes) {
  ThrowIfRelativePath(folder);
  for (int tries = 0; tries < kNumbers; ++tries) {
    char leaf[32];
    std::snprintf(leaf, sizeof leaf, "ColorManip_%06d.tmp", NextNumber());
    GPathName path(folder, GString(leaf));
    const GBuffer native = PPosixNativeBytes(path);
    int fd = open(native.CStr(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      ThrowErrno(errno, GErrnoCall::kCreateFile);
    }
    int error = PPosixWriteAll(fd, bytes.Data(), static_cast<size_t>(bytes.Length()));
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
      unlink(native.CStr());
      ThrowErrno(error);
    }
    return path;
  }
  throw GSimpleException(kAllTaken);
}
