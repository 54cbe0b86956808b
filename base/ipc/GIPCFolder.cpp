/*
 * Maps a backslash-separated object name to a folder and a file name. A leading Global, Local or
 * Session\number part picks the folder; the rest becomes the file name, with special bytes
 * percent-encoded and the suffix added.
 */
#include "base/ipc/GIPCFolder.h"

#include "base/error/GException.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

const char* const GIPCFolder::kEnvironmentVariable = "QX_IPC_DIR";

namespace {
constexpr int kInvalidIdentifier = 40162;
constexpr int kMaxFileName = 255;

bool IsPlain(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsDecimal(const GBuffer& text) {
  // Ten digits are enough for any unsigned 32-bit number.
  if (text.IsEmpty() || text.Length() > 10) return false;
  for (int i = 0; i < text.Length(); ++i) {
    if (text.ByteAt(i) < '0' || text.ByteAt(i) > '9') return false;
  }
  return true;
}

// Takes the first backslash-ended part off the front of the name when there is one.
bool TakePart(GBuffer& rest, GBuffer& part) {
  int end = rest.FindChar('\\', 0);
  if (end < 0) return false;
  rest.Mid(part, 0, end);
  rest.Erase(0, end + 1);
  return true;
}
}  // namespace

void GIPCFolder::MapName(const GString& fullName, const char* suffix, GBuffer& folder, GBuffer& file) {
  GBuffer rest = fullName.ToUTF8();
  folder.SetLength(0);
  GBuffer part;
  // Parts are taken from a copy, so an unrecognised prefix stays in the name: Session\3\A gives
  // folder Session/3 and file A, but Session\x\A gives no folder and Session%5Cx%5CA.
  GBuffer probe = rest;
  if (TakePart(probe, part)) {
    if (part == GBuffer("Global", 6) || part == GBuffer("Local", 5)) {
      folder = part;
      rest = probe;
    } else if (part == GBuffer("Session", 7)) {
      GBuffer id;
      if (TakePart(probe, id) && IsDecimal(id)) {
        folder = GBuffer("Session/", 8);
        folder += id;
        rest = probe;
      }
    }
  }
  if (rest.IsEmpty()) throw GSimpleException(kInvalidIdentifier);
  static const char kHex[] = "0123456789ABCDEF";
  file.SetLength(0);
  for (int i = 0; i < rest.Length(); ++i) {
    // Unsigned, so that bytes from 128 up give table indexes of 0 to 15 below.
    unsigned char c = rest.ByteAt(i);
    if (IsPlain(c)) {
      file.AppendChar(static_cast<char>(c));
    } else {
      file.AppendChar('%');
      file.AppendChar(kHex[c >> 4]);
      file.AppendChar(kHex[c & 15]);
    }
  }
  file += suffix;
  // Checked after encoding, where one special byte counts as three characters.
  if (file.Length() > kMaxFileName) throw GSimpleException(kInvalidIdentifier);
}
