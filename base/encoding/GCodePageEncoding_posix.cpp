/*
 * Converts code page text to and from UTF-16LE with iconv. Both directions look up the charset
 * name, open a descriptor for the one call and hand the work to ConvertAll, which grows the output
 * and asks a callback about input that iconv rejects. The callbacks hold the policy: stop, write
 * U+FFFD or write '@'.
 */
#include <errno.h>
#include <iconv.h>

#include "base/encoding/GCodePageEncoding.h"

namespace {
// Owns one iconv descriptor; copying is barred because two owners would close it twice.
class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : mHandle(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (IsOpen()) iconv_close(mHandle);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  // iconv_open reports failure as -1, not as null.
  bool IsOpen() const { return mHandle != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return mHandle; }

 private:
  iconv_t mHandle;
};

// Runs iconv over the whole input into out, growing out as needed. On a byte sequence that the
// code page cannot take, onInvalid decides: it appends a substitute to out and returns how many
// input bytes to skip, or 0 to stop with failure.
template <class OnInvalid>
bool ConvertAll(const IconvHandle& cd, const GBuffer& source, GBuffer& out, int initial, OnInvalid onInvalid) {
  char* in = const_cast<char*>(source.Data());
  size_t inLeft = static_cast<size_t>(source.Length());
  int capacity = initial < 16 ? 16 : initial;
  out.Prepare(capacity);
  int used = 0;
  // Puts the descriptor back into its initial shift state.
  iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0) {
    char* to = out.Data() + used;
    size_t toLeft = static_cast<size_t>(capacity - used);
    size_t rc = iconv(cd.Get(), &in, &inLeft, &to, &toLeft);
    used = static_cast<int>(to - out.Data());
    // A result other than -1 means the input is used up.
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      capacity *= 2;
      // Records the bytes written so far before the buffer grows, so that they count as content.
      // iconv has already moved in and inLeft past the converted part, so the next pass simply
      // goes on.
      out.SetLength(used);
      out.Reserve(capacity);
      continue;
    }
    out.SetLength(used);
    // in now stands at the start of the sequence iconv refused, which may also be one cut short by
    // the end of the input.
    size_t skip = onInvalid(in, inLeft, out);
    if (skip == 0 || skip > inLeft) return false;
    // The callback has appended to out, so its new length is where writing resumes.
    used = out.Length();
    // Keeps at least 16 bytes free: with capacity 16 and used 14, the new capacity is 14 + 16 + 16
    // = 46.
    if (capacity < used + 16) capacity = used + 16 + capacity;
    out.Reserve(capacity);
    in += skip;
    inLeft -= skip;
  }
  // Flush the shift state of stateful code pages.
  for (;;) {
    char* to = out.Data() + used;
    size_t toLeft = static_cast<size_t>(capacity - used);
    size_t rc = iconv(cd.Get(), nullptr, nullptr, &to, &toLeft);
    used = static_cast<int>(to - out.Data());
    if (rc != static_cast<size_t>(-1) || errno != E2BIG) break;
    capacity *= 2;
    out.SetLength(used);
    out.Reserve(capacity);
  }
  out.SetLength(used);
  return true;
}
}  // namespace

int GCodePageEncoding::ToUnicode(const GBuffer& source, GEncoding*, GBuffer& out) {
  if (source.Length() == 0) {
    out.SetBytes(nullptr, 0);
    return kExact;
  }
  char charset[64];
  CharsetName(mCodePage, charset, sizeof charset);
  IconvHandle cd("UTF-16LE", charset);
  if (!cd.IsOpen()) {
    out.SetBytes(nullptr, 0);
    return kFailed;
  }
  auto strict = [](const char*, size_t, GBuffer&) -> size_t { return 0; };
  // The strict callback returns 0, so this run stops at the first bad sequence.
  if (ConvertAll(cd, source, out, 2 * source.Length(), strict)) return kExact;
  // Not valid in this code page: convert leniently, each bad byte becoming U+FFFD, and report it.
  auto lenient = [](const char*, size_t, GBuffer& to) -> size_t {
    to.AppendWideChar(0xFFFD);
    return 1;
  };
  // Starts again from the first source byte. The caller gets readable text in out together with
  // kFailed, whereas an unknown charset gives kFailed with an empty out.
  ConvertAll(cd, source, out, 2 * source.Length(), lenient);
  return kFailed;
}

int GCodePageEncoding::FromUnicode(const GBuffer& source, GBuffer& out) const {
  if (source.Length() == 0) {
    out.SetBytes(nullptr, 0);
    return kExact;
  }
  char charset[64];
  CharsetName(mCodePage, charset, sizeof charset);
  IconvHandle cd(charset, "UTF-16LE");
  if (!cd.IsOpen()) {
    out.SetBytes(nullptr, 0);
    return kFailed;
  }
  bool replaced = false;
  auto replace = [&replaced](const char* in, size_t left, GBuffer& to) -> size_t {
    replaced = true;
    to.AppendChar(kReplacementByte);
    // A single byte left at the end is not a whole unit; skipping it ends the input.
    if (left < 2) return left;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
    unsigned unit = p[0] | (p[1] << 8);
    // A full surrogate pair is one character and gets one '@': in 3D D8 00 DE the unit is 0xD83D
    // and 0xDE & 0xFC is 0xDC, so 4 bytes are skipped. A lone half skips 2.
    bool pair = unit >= 0xD800 && unit <= 0xDBFF && left >= 4 && (p[3] & 0xFC) == 0xDC;
    return pair ? 4 : 2;
  };
  if (!ConvertAll(cd, source, out, source.Length(), replace)) {
    out.SetBytes(nullptr, 0);
    return kFailed;
  }
  return replaced ? kReplaced : kExact;
}
