/*
 * Finds an encoding for bytes, or bytes for a string, by trying candidates until one converts
 * exactly. Decoding looks for a byte-order mark first, and a mark overrides even the caller's
 * list. Order decides the result, since several 8-bit encodings may accept the same bytes.
 */
#include "base/text/GEncodingCandidates.h"

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/text/GByteUtilities.h"

namespace {
constexpr int kShiftJISCodePage = 932;

void AppendIfPresent(GTable<GEncoding*>& list, GEncoding* encoding) {
  if (encoding != nullptr) list.Append(encoding);
}

// The 8-bit candidates of the default list, in the order they are tried.
void AppendDefault8Bit(GTable<GEncoding*>& list) {
  AppendIfPresent(list, GEncoding::GetASCII());
  AppendIfPresent(list, GEncoding::GetWinAnsi());
  AppendIfPresent(list, GEncoding::GetMacRoman());
  AppendIfPresent(list, GEncoding::GetSystem());
  AppendIfPresent(list, GEncoding::GetPDFDoc());
  AppendIfPresent(list, GEncoding::GetCodePage(kShiftJISCodePage));
}

bool HasZeroByte(const GBuffer& bytes) {
  for (int i = 0; i < bytes.Length(); ++i) {
    if (bytes.ByteAt(i) == 0) return true;
  }
  return false;
}
}  // namespace

bool GDecodeWithEncodings(const GBuffer& bytes, GString& out, const GTable<GEncoding*>& candidates) {
  GEncoding* unicode = GEncoding::GetUnicode();
  if (bytes.Length() >= 2) {
    unsigned b0 = bytes.ByteAt(0);
    unsigned b1 = bytes.ByteAt(1);
    if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE)) {
      GBuffer units(bytes.Data() + 2, bytes.Length() - 2);
      if (b0 == 0xFE) GSwapBytePairs(units);  // big-endian text on a little-endian machine
      GStripLanguageTag(units);
      GTrimTrailingZeros(units, true);
      out.Set(units, unicode);
      return true;
    }
  }
  GTable<GEncoding*> list;
  if (!candidates.IsEmpty()) {
    list.CopyFrom(candidates);
  } else {
    // The check runs before trimming, so even a single trailing zero byte rules out the 8-bit
    // candidates here.
    if (!HasZeroByte(bytes)) AppendDefault8Bit(list);
    list.Append(unicode);
  }
  for (GEncoding* candidate : list) {
    // Each candidate trims a fresh copy, because wide trimming and byte trimming remove different
    // amounts. Entries of a caller's list must not be null: they are used unchecked, and only the
    // default list filters nulls.
    GBuffer trimmed(bytes);
    bool wide = candidate->GetKind() == GEncoding::kUnicode;
    GTrimTrailingZeros(trimmed, wide);
    GBuffer converted;
    if (candidate->ToUnicode(trimmed, unicode, converted) == GEncoding::kExact) {
      // The string keeps the trimmed source bytes with their encoding; the converted form served
      // only as the test.
      out.Set(trimmed, candidate);
      return true;
    }
  }
  out.Clear();
  return false;
}

bool GEncodeWithEncodings(const GString& s, GBuffer& out, const GTable<GEncoding*>& candidates) {
  GTable<GEncoding*> list;
  if (!candidates.IsEmpty()) {
    list.CopyFrom(candidates);
  } else {
    AppendDefault8Bit(list);
    list.Append(GEncoding::GetUnicode());
  }
  for (GEncoding* candidate : list) {
    GBuffer converted;
    if (s.ConvertTo(converted, candidate) == GEncoding::kExact) {
      // Out is replaced only by an exact conversion, so a failed candidate leaves no partial bytes
      // in it.
      out.Swap(converted);
      return true;
    }
  }
  out.SetBytes(nullptr, 0);
  return false;
}
