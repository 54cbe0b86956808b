/*
 * Pushes the UTF-8 bytes through the scrambler into one buffer, then pulls that buffer through the
 * hex encoder into a second: "A" is 0x41, scrambles to 0x23 and comes out as "23>".
 */
#include "base/text/GScrambleToHex.h"

#include "base/encoding/GEncoding.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GCopyStream.h"
#include "base/stream/GHexEncodeStream.h"
#include "base/stream/GStringInputStream.h"
#include "base/string/GString.h"
#include "base/text/GScrambleOutputStream.h"

GString GScrambleToHex(const GString& text) {
  GBuffer scrambled;
  GBufferWriter scrambledWriter(scrambled);
  GScrambleOutputStream scrambler(&scrambledWriter);
  scrambler.Write(text.ToUTF8());

  GBuffer hex;
  GBufferWriter hexWriter(hex);
  GStringInputStream input(scrambled);
  GHexEncodeStream encoder(&input, true);
  GCopyStream(encoder, hexWriter);
  return GString(hex, GEncoding::GetASCII());
}
