/*
 * Converts between plain text and the escaped form used inside double quotes, and unifies line
 * ends. Most functions build their result in a local buffer and swap it in at the end, so the
 * source stays readable throughout. Bytes and UTF-16 units share one template for each algorithm,
 * while UTF-8 has its own unescaper because its escape characters differ in length. Unescaping,
 * normalizing and hex decoding all write line ends through PutLineEnd, which follows two
 * process-wide flags.
 */
#include "base/text/GTextEscaping.h"

#include <atomic>

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"

namespace {
// Each flag is atomic only by itself: a thread running during GSetLineEndStyle can see one new and
// one old value, so set the style before text is processed.
std::atomic<bool> sEmitCR{false};
std::atomic<bool> sEmitLF{false};

bool IsEscape(unsigned c) { return c == 0x5C || c == 0x80 || c == 0xA5; }

// Access to a buffer as 8-bit bytes or as UTF-16LE units, so that each algorithm is written once.
struct Bytes {
  static int Count(const GBuffer& b) { return b.Length(); }
  static unsigned At(const GBuffer& b, int i) { return b.ByteAt(i); }
  static void Put(GBuffer& b, unsigned c) { b.AppendChar(static_cast<char>(c)); }
};
struct Units {
  static int Count(const GBuffer& b) { return b.WideLength(); }
  static unsigned At(const GBuffer& b, int i) { return b.WideAt(i); }
  static void Put(GBuffer& b, unsigned c) { b.AppendWideChar(static_cast<char16_t>(c)); }
};

// With both flags off this writes nothing, so line ends vanish from the output until a style is
// set.
template <class Access>
void PutLineEnd(GBuffer& out) {
  if (sEmitCR.load(std::memory_order_relaxed)) Access::Put(out, 0x0D);
  if (sEmitLF.load(std::memory_order_relaxed)) Access::Put(out, 0x0A);
}

template <class Access>
void Unescape(GBuffer& text) {
  GBuffer out;
  out.Reserve(text.Length());
  int n = Access::Count(text);
  int i = 0;
  while (i < n) {
    unsigned c = Access::At(text, i);
    // An escape character at the very end has no partner and is copied as it is.
    if (!IsEscape(c) || i + 1 == n) {
      Access::Put(out, c);
      ++i;
      continue;
    }
    unsigned next = Access::At(text, i + 1);
    if (next == '"' || next == '\'' || next == '\\') {
      Access::Put(out, next);
    } else if (next == 'n') {
      PutLineEnd<Access>(out);
    } else if (next == 't') {
      Access::Put(out, 0x09);
    } else {
      Access::Put(out, c);
      Access::Put(out, next);
    }
    // Both characters are consumed together, so the second cannot open another escape: backslash,
    // backslash, n gives a backslash and a plain n, not a line end.
    i += 2;
  }
  text.Swap(out);
}

template <class Access>
void NormalizeLineEnds(GBuffer& text) {
  GBuffer out;
  out.Reserve(text.Length());
  int n = Access::Count(text);
  for (int i = 0; i < n; ++i) {
    unsigned c = Access::At(text, i);
    if (c == 0x0D || c == 0x0A) {
      // Stepping over the LF of a CR LF pair keeps it from being counted as a second line end.
      if (c == 0x0D && i + 1 < n && Access::At(text, i + 1) == 0x0A) ++i;
      PutLineEnd<Access>(out);
    } else {
      Access::Put(out, c);
    }
  }
  text.Swap(out);
}

// In UTF-8 the other two introducers are the characters U+0080 and U+00A5 (C2 80, C2 A5); the
// lone bytes 80 and A5 are parts of other characters there, and taking them for escapes would
// corrupt text such as "\xC4\x80n".
int Utf8IntroducerLength(const GBuffer& text, int i) {
  // Returns the length of the escape character in bytes, or 0 when none starts here; callers need
  // it to find the character that follows.
  unsigned char c = text.ByteAt(i);
  if (c == 0x5C) return 1;
  if (c == 0xC2 && i + 1 < text.Length()) {
    unsigned char next = text.ByteAt(i + 1);
    if (next == 0x80 || next == 0xA5) return 2;
  }
  return 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void GSetLineEndStyle(bool emitCR, bool emitLF) {
  sEmitCR.store(emitCR, std::memory_order_relaxed);
  sEmitLF.store(emitLF, std::memory_order_relaxed);
}

// Fixed text: the two line-end flags have no influence on it.
GString GGetLineEnd() { return GString("\r\n"); }

void EscapeTextUnits(const GBuffer& units, GBuffer& out) {
  GBuffer escaped;
  // Only an estimate with room for a few escapes; text made up of quotes alone doubles in length.
  escaped.Reserve(units.Length() + units.Length() / 8 + 2);
  int n = units.WideLength();
  for (int i = 0; i < n; ++i) {
    char16_t c = units.WideAt(i);
    switch (c) {
      case u'\t':
        escaped.AppendWideChar(u'\\');
        escaped.AppendWideChar(u't');
        break;
      case u'\r':
      case u'\n': {
        // A CR LF or LF CR pair is one line end.
        char16_t partner = c == u'\r' ? u'\n' : u'\r';
        // The kind of line end is lost here: unescaping later writes the configured one.
        if (i + 1 < n && units.WideAt(i + 1) == partner) ++i;
        escaped.AppendWideChar(u'\\');
        escaped.AppendWideChar(u'n');
        break;
      }
      case u'"':
      case u'\\':
        escaped.AppendWideChar(u'\\');
        escaped.AppendWideChar(c);
        break;
      default:
        escaped.AppendWideChar(c);
    }
  }
  // Swapping last lets units and out be the same buffer.
  out.Swap(escaped);
}

void EscapeText(GString& s) {
  s.MakeUnicode();
  GBuffer escaped;
  EscapeTextUnits(s.GetText(), escaped);
  s.Set(escaped, GEncoding::GetUnicode());
}

void GQuoteString(GString& s) {
  // Escaping has to come first, or the enclosing quotes would be escaped as well.
  EscapeText(s);
  GBuffer quoted;
  quoted.Reserve(s.GetText().Length() + 4);
  quoted.AppendWideChar(u'"');
  quoted += s.GetText();
  quoted.AppendWideChar(u'"');
  s.Set(quoted, GEncoding::GetUnicode());
}

void UnescapeTextUnits(GBuffer& units) { Unescape<Units>(units); }
void UnescapeTextBytes(GBuffer& bytes) { Unescape<Bytes>(bytes); }

void UnescapeTextUtf8(GBuffer& bytes) {
  GBuffer out;
  out.Reserve(bytes.Length());
  int n = bytes.Length();
  int i = 0;
  while (i < n) {
    int intro = Utf8IntroducerLength(bytes, i);
    // A trailing C2 A5 is copied one byte per pass: C2 has nothing behind it to escape, and A5
    // alone is no introducer.
    if (intro == 0 || i + intro >= n) {
      out.AppendChar(bytes.Data()[i++]);
      continue;
    }
    char next = bytes.Data()[i + intro];
    if (next == '"' || next == '\'' || next == '\\') {
      out.AppendChar(next);
    } else if (next == 'n') {
      PutLineEnd<Bytes>(out);
    } else if (next == 't') {
      out.AppendChar('\t');
    } else {
      // Both characters stay; the second is copied whole.
      int end = i + intro + 1;
      while (end < n && (bytes.ByteAt(end) & 0xC0) == 0x80) ++end;
      // For 5C C3 A9, end moves from 2 to 3, so all three bytes are copied and the next pass
      // starts on a character boundary.
      out.Append(bytes.Data() + i, end - i);
      i = end;
      continue;
    }
    i += intro + 1;
  }
  bytes.Swap(out);
}
void NormalizeLineEndsUnits(GBuffer& units) { NormalizeLineEnds<Units>(units); }
void NormalizeLineEndsBytes(GBuffer& bytes) { NormalizeLineEnds<Bytes>(bytes); }

bool GDecodeHexText(const char* digits, int count, GBuffer& out) {
  GBuffer decoded;
  if (count > 0) decoded.Reserve(count / 2);
  // An odd count also makes the result false, but its complete pairs are still decoded and the
  // last digit is ignored.
  bool valid = count % 2 == 0;
  for (int i = 0; i + 1 < count; i += 2) {
    int high = HexValue(digits[i]);
    int low = HexValue(digits[i + 1]);
    if (high < 0 || low < 0) {
      valid = false;
      break;
    }
    unsigned char byte = static_cast<unsigned char>(high * 16 + low);
    int n = decoded.Length();
    // Escapes are resolved on the decoded bytes: "5C6E" first stores 5C, then 6E removes it and
    // puts the line end in its place.
    if ((byte == 'n' || byte == 't') && n > 0 && IsEscape(decoded.ByteAt(n - 1))) {
      decoded.SetLength(n - 1);
      if (byte == 'n') {
        PutLineEnd<Bytes>(decoded);
      } else {
        decoded.AppendChar('\t');
      }
    } else {
      decoded.AppendChar(static_cast<char>(byte));
    }
  }
  // Out is replaced on failure too.
  out.Swap(decoded);
  return valid;
}
