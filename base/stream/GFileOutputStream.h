#pragma once

#include <cstdint>

#include "base/holder/GAutoPtr.h"
#include "base/stream/GOutputStream.h"

class GFile;
class GPathName;

// Writes a file through GFile, without a buffer of its own, holding it exclusively while open.
// Writing starts at position 0: without replace an existing file is overwritten from its start
// and keeps what lies beyond; an appending caller skips the file's size first.
class GFileOutputStream : public GOutputStream {
 public:
  // Raises 40068 for a relative path. A missing file is created with its missing folders;
  // replace empties an existing one.
  GFileOutputStream(const GPathName& path, bool replace);
  ~GFileOutputStream() override;

  int Write(const GBuffer& buffer) override;
  int64_t Skip(int64_t n) override;
  void Rewind() override;
  // Makes what was written durable on the disk, so that a file written beside the one it
  // replaces can be renamed over it without risking a half-written file after a crash.
  void Flush() override;
  int64_t GetSize();
  // Closes the file; the stream writes nothing afterwards.
  void Close();

 private:
  static constexpr int kInvalidHandle = 6;
  GFile& File();

  GAutoPtr<GFile> mFile;
};
