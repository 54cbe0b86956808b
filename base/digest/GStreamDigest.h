#pragma once

class GBuffer;
class GInputStream;

// The MD5 digest of what the stream delivers from its present position to its end, read in
// chunks of kGStreamDigestChunk bytes; the out buffer receives the 16 digest bytes. A caller that
// wants the whole content rewinds the stream first.
constexpr int kGStreamDigestChunk = 1024;
void GComputeStreamDigest(GInputStream& stream, GBuffer& digest);
