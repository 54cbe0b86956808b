/*
 * Small in-place edits of buffers that hold 8-bit or UTF-16LE text. The two swaps take an owned
 * copy before they write, and unit indexes are doubled wherever a buffer wants byte offsets. No
 * state is kept between calls.
 */
#include "base/text/GByteUtilities.h"

#include "base/encoding/GEncoding.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
// A borrowed block belongs to someone else and may be read-only: copy it before writing.
void MakeOwned(GBuffer& b) {
  if (b.IsOwned() || b.Length() == 0) return;
  GBuffer copy(b.Data(), b.Length());
  b.Swap(copy);
}
}  // namespace

void GSwapBytePairs(GBuffer& b) {
  if (b.Length() == 0) return;
  MakeOwned(b);
  char* data = b.TerminatedData();
  for (int i = 0; i < b.Length(); i += 2) {
    char t = data[i];
    data[i] = data[i + 1];
    data[i + 1] = t;
  }
}

void GSwapUnits(GBuffer& b) {
  if (b.Length() < 2) return;
  MakeOwned(b);
  char* data = b.Data();
  for (int i = 0; i + 1 < b.Length(); i += 2) {
    char t = data[i];
    data[i] = data[i + 1];
    data[i + 1] = t;
  }
}

// The wide loop needs an even length, so units are removed whole: 41 00 00 00 00 loses the stray
// byte, then the pair 00 00, and 41 00 stays.
void GTrimTrailingZeros(GBuffer& b, bool wide) {
  int n = b.Length();
  if (wide) {
    if (n % 2 != 0 && b.ByteAt(n - 1) == 0) --n;  // a stray zero byte after the last unit
    while (n >= 2 && n % 2 == 0 && b.ByteAt(n - 1) == 0 && b.ByteAt(n - 2) == 0) n -= 2;
  } else {
    while (n > 0 && b.ByteAt(n - 1) == 0) --n;
  }
  if (n != b.Length()) b.SetLength(n);
}

void GStripLanguageTag(GBuffer& units) {
  int first = units.FindWideChar(0x1B, 0);
  if (first < 0) return;
  int second = units.FindWideChar(0x1B, first + 1);
  if (second < 0) return;
  // Both ESC units go too: in ESC e n ESC A they stand at 0 and 3, so 8 bytes are erased.
  units.Erase(2 * first, 2 * (second - first + 1));
}

void GToUnicodeBytes(GBuffer& out, const char* text, GEncoding* encoding) {
  if (text == nullptr || encoding == nullptr) {
    out.SetBytes(nullptr, 0);
    return;
  }
  GString s(text, encoding);
  s.ConvertTo(out, GEncoding::GetUnicode());
}

void GMakeDoubleFormat(int precision, GBuffer& out) {
  char format[6] = {'%', '1', '.', '0', 'f', 0};
  // Clamping keeps the precision to one digit: 12 becomes 9, -1 becomes 0.
  format[3] = static_cast<char>('0' + (precision < 0 ? 0 : precision > 9 ? 9 : precision));
  out.SetBytes(format, 5);
}
