/*
 * Supplies defaults for kinds that cannot be cloned or can skip only by reading.
 */
#include "base/stream/GInputStream.h"

#include <algorithm>

#include "base/string/GBuffer.h"

GInputStream::~GInputStream() = default;

std::unique_ptr<GInputStream> GInputStream::Clone() { return nullptr; }

int64_t GInputStream::Skip(int64_t n) {
  int64_t skipped = 0;
  GBuffer scratch;
  while (skipped < n) {
    // The last chunk asks only for what is left.
    int got = Read(scratch, static_cast<int>(std::min<int64_t>(n - skipped, kSkipChunk)));
    if (got < 1) break;
    skipped += got;
  }
  return skipped;
}
