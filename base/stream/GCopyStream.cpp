#include "base/stream/GCopyStream.h"

#include "base/startup/GProgress.h"
#include "base/stream/GInputStream.h"
#include "base/stream/GOutputStream.h"
#include "base/string/GBuffer.h"

namespace {
// Ends the pass's level on every way out, so a failed read or write leaves no level behind.
struct ProgressLevel {
  ProgressLevel() = default;
  ProgressLevel(const ProgressLevel&) = delete;
  ProgressLevel& operator=(const ProgressLevel&) = delete;
  ~ProgressLevel() { GProgressEnd(); }
};
}  // namespace

int64_t GCopyStream(GInputStream& input, GOutputStream& output) {
  int64_t total = 0;
  GBuffer chunk;
  for (;;) {
    // Each pass is a level of the progress service, where an abort request stops the copy.
    GProgressBegin();
    ProgressLevel level;
    if (input.Read(chunk, kCopyChunk) <= 0) break;
    total += output.Write(chunk);
  }
  return total;
}
