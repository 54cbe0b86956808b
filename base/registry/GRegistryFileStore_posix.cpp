/*
 * Reads a preference file whole into memory and passes it to AddText only when all its bytes
 * arrived, so a file that can't be opened or read to its end adds nothing.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/path/GPathName.h"
#include "base/registry/GRegistryFileStore.h"
#include "base/string/GBuffer.h"

void GRegistryFileStore::AddFile(const GPathName& file) {
  if (file.IsEmpty()) return;
  GBuffer name = file.GetNativePath().ToUTF8();
  int fd = open(name.CStr(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  struct stat info;
  GBuffer bytes;
  bool complete = false;
  // The limit of 64 << 20 bytes also keeps the size within int.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < (64 << 20)) {
    int size = static_cast<int>(info.st_size);
    char* data = bytes.Prepare(size);
    int got = 0;
    while (got < size) {
      ssize_t n = read(fd, data + got, static_cast<size_t>(size - got));
      if (n <= 0) break;
      got += static_cast<int>(n);
    }
    bytes.SetLength(got);
    complete = got == size;
  }
  close(fd);
  if (complete) AddText(bytes);
}
