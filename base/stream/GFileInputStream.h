#pragma once

#include <cstdint>

#include "base/holder/GCountedRef.h"
#include "base/stream/GInputStream.h"

class GFile;
class GPathName;

// Reads a file through GFile, without a buffer of its own. Clones share the one open file and
// each keeps its own position, to which it moves the file before every read, so clones may be
// read alternately (on one thread). The last stream to go closes the file.
class GFileInputStream : public GInputStream {
 public:
  // Opens the file for reading; raises what GFile::Open raises.
  explicit GFileInputStream(const GPathName& path);
  ~GFileInputStream() override;

  std::unique_ptr<GInputStream> Clone() override;
  int Read(GBuffer& buffer, int n) override;
  // Stops at the end of the file; returns the bytes actually skipped.
  int64_t Skip(int64_t n) override;
  void Rewind() override;
  int64_t GetSize();

 private:
  GFileInputStream(const GCountedRef<GFile>& file, int64_t position);

  GCountedRef<GFile> mFile;
  int64_t mPosition;
};
