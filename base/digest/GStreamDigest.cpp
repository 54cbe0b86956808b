/*
 * Feeds the stream to an MD5 context chunk by chunk, so memory use does not grow with the content.
 */
#include "base/digest/GStreamDigest.h"

#include "base/digest/GMD5.h"
#include "base/stream/GInputStream.h"
#include "base/string/GBuffer.h"

void GComputeStreamDigest(GInputStream& stream, GBuffer& digest) {
  GMD5Context context;
  GMD5Init(context);
  GBuffer chunk;
  for (;;) {
    int n = stream.Read(chunk, kGStreamDigestChunk);
    // A negative count ends the loop; a read of zero bytes would add nothing and go on.
    if (n < 0) break;
    GMD5Update(context, chunk.Data(), static_cast<uint32_t>(n));
  }
  unsigned char bytes[kGMD5DigestSize];
  GMD5Final(bytes, context);
  digest.SetBytes(bytes, kGMD5DigestSize);
}
