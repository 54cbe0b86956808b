/*
 * Reads and writes the tokens of the stored message form on a stream that takes bytes back. Each
 * token reader returns the bytes it consumed; 0 means no match, with its bytes unread, so a caller
 * can try another token or sum the counts to undo a longer read. Single bytes come through
 * ReadByte, while a text's body is read in blocks by its announced length.
 */
#include "common/log/GQXCTokenizer.h"

#include "base/stream/GOutputStream.h"
#include "base/stream/GPushbackInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
int GiveBack(GPushbackInputStream& source, int taken) {
  if (taken > 0) source.Unread(taken);
  return 0;
}
}  // namespace

int GQXCTokenizer::ReadByte(GPushbackInputStream& source) {
  GBuffer one;
  if (source.Read(one, 1) != 1) return -1;
  return one.ByteAt(0);
}

int GQXCTokenizer::SkipWhiteSpace(GPushbackInputStream& source) {
  int skipped = 0;
  for (;;) {
    int c = ReadByte(source);
    if (c < 0) return skipped;
    if (!IsWhiteSpace(c)) {
      source.Unread(1);
      return skipped;
    }
    ++skipped;
  }
}

int GQXCTokenizer::ReadInteger(GPushbackInputStream& source, int32_t& value) {
  int taken = 0;
  int c = ReadByte(source);
  if (c < 0) return 0;
  ++taken;
  bool negative = false;
  if (c == '-' || c == '+') {
    negative = c == '-';
    c = ReadByte(source);
    if (c < 0) return GiveBack(source, taken);
    ++taken;
  }
  int64_t magnitude = 0;
  int digits = 0;
  while (c >= '0' && c <= '9') {
    magnitude = magnitude * 10 + (c - '0');
    // Checked per digit, so magnitude cannot overflow. The limit is one above the int32_t maximum
    // to let -2147483648 through; the positive case is refused below.
    if (magnitude > 2147483648LL) return GiveBack(source, taken);
    ++digits;
    c = ReadByte(source);
    if (c < 0) return GiveBack(source, taken);
    ++taken;
  }
  if (digits == 0 || !IsWhiteSpace(c)) return GiveBack(source, taken);
  if (!negative && magnitude > 2147483647LL) return GiveBack(source, taken);
  // The terminator is required but not consumed: "42 " returns 2, and ReadIntegerToken then skips
  // the blank for 3.
  source.Unread(1);
  --taken;
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return taken;
}

int GQXCTokenizer::ReadIntegerToken(GPushbackInputStream& source, int32_t& value) {
  int taken = ReadInteger(source, value);
  if (taken == 0) return 0;
  return taken + SkipWhiteSpace(source);
}

int GQXCTokenizer::ExpectCharacter(GPushbackInputStream& source, char c) {
  int b = ReadByte(source);
  if (b < 0) return 0;
  if (b != static_cast<unsigned char>(c)) {
    source.Unread(1);
    return 0;
  }
  return 1;
}

int GQXCTokenizer::ReadTextToken(GPushbackInputStream& source, GString& text) {
  int taken = 0;
  int64_t length = 0;
  int digits = 0;
  int c = ReadByte(source);
  while (c >= '0' && c <= '9') {
    ++taken;
    ++digits;
    length = length * 10 + (c - '0');
    if (length > kMaxTextBytes) return GiveBack(source, taken);
    c = ReadByte(source);
  }
  // End of input (-1) is no byte and must not be unread.
  if (c >= 0) ++taken;
  // Exactly one blank is taken, since the text may start with blanks itself: "3  ab" yields " ab".
  if (digits == 0 || c != ' ') return GiveBack(source, taken);
  GBuffer bytes;
  GBuffer chunk;
  int n = static_cast<int>(length);
  // A read may deliver less than asked, so it repeats until n bytes are there.
  while (bytes.Length() < n) {
    int got = source.Read(chunk, n - bytes.Length());
    if (got <= 0) return GiveBack(source, taken);
    taken += got;
    bytes += chunk;
  }
  text = GString::FromUTF8(n > 0 ? bytes.Data() : "", n);
  return taken + SkipWhiteSpace(source);
}

// The length counts UTF-8 bytes, not characters; the caller adds the separating blank.
void GQXCTokenizer::AppendTextToken(const GString& text, GBuffer& target) {
  GBuffer bytes = text.ToUTF8();
  target += GBuffer(bytes.Length());
  target.AppendChar(' ');
  target += bytes;
}

void GQXCTokenizer::WriteTextToken(const GString& text, GOutputStream& target) {
  GBuffer token;
  AppendTextToken(text, token);
  target.Write(token);
}
