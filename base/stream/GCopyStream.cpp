#include "base/stream/GCopyStream.h"

#include "base/stream/GInputStream.h"
#include "base/stream/GOutputStream.h"
#include "base/string/GBuffer.h"

int64_t GCopyStream(GInputStream& input, GOutputStream& output) {
  int64_t total = 0;
  GBuffer chunk;
  for (;;) {
    // PROGRESS: each read-and-write pass is to be bracketed by GProgress::Begin (weight 0) and
    // GProgress::End once the process's progress service exists.
    if (input.Read(chunk, kCopyChunk) <= 0) break;
    total += output.Write(chunk);
  }
  return total;
}
