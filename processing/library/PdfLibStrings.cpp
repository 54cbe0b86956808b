/*
 * Converts between the system's strings and paths and the library's text blocks. Blocks hold plain
 * pointers into a GBuffer supplied by the caller, so that buffer must stay alive and unchanged
 * while the block is in use. For output, MakeEmptyLibraryString comes first, then a library call
 * for the length, ReserveLibraryString, a second call, and ConvertLibraryString. Text that cannot
 * be converted becomes an empty string.
 */
#include "processing/library/PdfLibStrings.h"

#include <cstring>
#include <limits>

#include "base/encoding/GEncoding.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {
// Room behind every reserved text: a terminator of two bytes fits whatever the encoding.
constexpr int32_t kTerminatorRoom = 2;

void PointAtStorage(GBuffer& storage, int32_t encodingId, CQL_StringIn& block) {
  block.size = static_cast<int32_t>(sizeof(CQL_StringIn));
  // CStr ends the bytes with two zeros, a terminator in every encoding the library reads.
  block.text = storage.CStr();
  block.encoding = encodingId;
}
}  // namespace

// The kind is tested before the system encoding, so a system encoding whose kind is UTF-8 is
// reported as CQL_ENC_UTF8.
int32_t LibraryEncodingId(GEncoding* encoding) {
  if (encoding == nullptr) return CQL_ENC_OTHER;
  switch (encoding->GetKind()) {
    case GEncoding::kASCII:
      return CQL_ENC_ASCII;
    case GEncoding::kUTF8:
      return CQL_ENC_UTF8;
    case GEncoding::kUnicode:
      return CQL_ENC_UTF16;
    default:
      break;
  }
  return encoding == GEncoding::GetSystem() ? CQL_ENC_SYSTEM : CQL_ENC_OTHER;
}

// An id without a case gives null, which the functions below treat as having no text.
GEncoding* LibraryEncoding(int32_t encodingId) {
  switch (encodingId) {
    case CQL_ENC_ASCII:
      return GEncoding::GetASCII();
    case CQL_ENC_SYSTEM:
      return GEncoding::GetSystem();
    case CQL_ENC_UTF8:
      return GEncoding::GetUTF8();
    case CQL_ENC_UTF16:
      return GEncoding::GetUnicode();
    default:
      return nullptr;
  }
}

// Counts bytes without the terminator: "AB" gives 4 in UTF-16 and 2 in ASCII. The text must be
// terminated, as nothing else bounds the search.
int32_t LibraryStringByteLength(const void* text, int32_t encodingId) {
  if (text == nullptr) return 0;
  if (encodingId == CQL_ENC_UTF16) {
    const auto* units = static_cast<const char16_t*>(text);
    int32_t n = 0;
    while (units[n] != 0) ++n;
    return 2 * n;
  }
  if (LibraryEncoding(encodingId) == nullptr) return 0;
  return static_cast<int32_t>(std::strlen(static_cast<const char*>(text)));
}

void MakeLibraryStringIn(const GString& text, int32_t encodingId, GBuffer& storage, CQL_StringIn& block) {
  storage.SetBytes(nullptr, 0);
  GEncoding* encoding = LibraryEncoding(encodingId);
  if (encoding != nullptr && text.GetEncoding() != nullptr) {
    // The result is a set of flags, so the failure bit is tested alone. A failed conversion is
    // emptied so that no half-converted text is sent.
    if ((text.ConvertTo(storage, encoding) & GEncoding::kFailed) != 0) storage.SetBytes(nullptr, 0);
  }
  PointAtStorage(storage, encodingId, block);
}

void MakeLibraryPath(const GPathName& path, GBuffer& storage, CQL_PathIn& block) {
  CQL_StringIn text{};
  MakeLibraryStringIn(path.IsEmpty() ? GString() : path.GetNativePath(), CQL_ENC_UTF16, storage, text);
  block.size = static_cast<int32_t>(sizeof(CQL_PathIn));
  // The local block may go, since this pointer leads into the caller's storage.
  block.text = text.text;
  block.encoding = CQL_ENC_UTF16;
  block.reserved1 = 0;
  block.reserved2 = 0;
}

void MakeEmptyLibraryString(CQL_StringOut& block) {
  block.size = static_cast<int32_t>(sizeof(CQL_StringOut));
  block.buffer = nullptr;
  block.length = 0;
}

bool ReserveLibraryString(GBuffer& storage, CQL_StringOut& block) {
  // Kept before the block is cleared, so a refused length leaves an empty block behind.
  const int32_t length = block.length;
  block.buffer = nullptr;
  block.length = 0;
  storage.SetBytes(nullptr, 0);
  // The margin keeps the addition below from overflowing.
  if (length < 0 || length > std::numeric_limits<int32_t>::max() - 2 * kTerminatorRoom) return false;
  // A length of 10 reserves 12 bytes, and 12 is also the capacity the library is told.
  const int32_t capacity = length + kTerminatorRoom;
  char* data = storage.Prepare(capacity);
  // Zeroed in full, so a text shorter than announced still ends in a terminator.
  std::memset(data, 0, static_cast<size_t>(capacity));
  storage.SetLength(capacity);
  block.buffer = data;
  block.length = capacity;
  return true;
}

GString ConvertLibraryString(const GBuffer& storage, const CQL_StringOut& block, int32_t encodingId) {
  // The pointer comparison rejects a block that was not reserved from this very storage.
  if (block.buffer == nullptr || block.buffer != storage.Data() || block.length <= 0) return GString();
  const int32_t n = block.length < storage.Length() ? block.length : storage.Length();
  return ConvertLibraryString(storage.Data(), n, encodingId);
}

GString ConvertLibraryString(const void* bytes, int32_t byteLength, int32_t encodingId) {
  GEncoding* encoding = LibraryEncoding(encodingId);
  if (encoding == nullptr || bytes == nullptr || byteLength <= 0) return GString();
  // Half a UTF-16 unit at the end marks the length as wrong, so the whole text is dropped.
  if (encodingId == CQL_ENC_UTF16 && byteLength % 2 != 0) return GString();
  GString text(bytes, byteLength, encoding);
  // UTF-16 is already the wanted form; other encodings are converted, so callers get Unicode
  // whichever encoding the text travelled in.
  if (encodingId == CQL_ENC_UTF16) return text;
  GBuffer units;
  if ((text.ConvertTo(units, GEncoding::GetUnicode()) & GEncoding::kFailed) != 0) return GString();
  return GString(units, GEncoding::GetUnicode());
}

// A text that is missing or cannot be converted gives an empty path.
GPathName PathFromLibraryString(const GBuffer& storage, const CQL_StringOut& block, int32_t encodingId) {
  GPathName path;
  const GString text = ConvertLibraryString(storage, block, encodingId);
  if (!text.IsEmpty()) path.SetNativePath(text);
  return path;
}
