/*
 * Reads text by taking a chunk from the source, finding where the wanted part ends and giving the
 * rest back with Unread. The source position is thus the only reading state, and calls can be
 * mixed freely. SetEncoding must run first, as the constructors ensure, because it fixes the
 * character width, the byte order and the encoded character sets that the other methods compare
 * with. ReadChars delivers UTF-16 as little-endian, so later steps ignore the source's byte order.
 */
#include "base/text/GTextReader.h"

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"
#include "base/text/GTextEscaping.h"

namespace {
constexpr int kSkipChunkChars = 20;
// At two bytes per character a chunk is 512 bytes, which bounds how far one Unread steps back; a
// larger value asks more of the source.
constexpr int kReadChunkChars = 256;

bool IsUnicode(GEncoding* encoding) { return encoding != nullptr && encoding->GetKind() == GEncoding::kUnicode; }
}  // namespace

GTextReader::GTextReader(GPushbackInputStream* source, GEncoding* encoding)
    : mSource(source), mOwns(false), mSwapBytes(false), mTwoByteChars(false), mCharWidth(1) {
  SetEncoding(encoding);
}

GTextReader::GTextReader(std::unique_ptr<GPushbackInputStream> source, GEncoding* encoding)
    : mSource(source.get()), mOwns(false), mSwapBytes(false), mTwoByteChars(false), mCharWidth(1) {
  SetEncoding(encoding);
  mOwns = true;
  // Ownership moves only after SetEncoding has succeeded: if it throws, this destructor does not
  // run and the unique_ptr still deletes the source.
  source.release();
}

GTextReader::~GTextReader() {
  if (mOwns) delete mSource;
}

void GTextReader::ReadByteOrderMark() {
  GBuffer mark;
  int got = mSource->Read(mark, 2);
  // Unicode text is held as UTF-16LE on every host: FF FE needs no swap, FE FF does.
  if (got == 2 && mark.ByteAt(0) == 0xFF && mark.ByteAt(1) == 0xFE) {
    mSwapBytes = false;
  } else if (got == 2 && mark.ByteAt(0) == 0xFE && mark.ByteAt(1) == 0xFF) {
    mSwapBytes = true;
  } else {
    // Without a mark these bytes are text and go back to the source.
    if (got > 0) mSource->Unread(got);
    return;
  }
  mEncoding.Set(GEncoding::GetUnicode());
  mTwoByteChars = true;
  mCharWidth = 2;
}

void GTextReader::SetEncoding(GEncoding* encoding) {
  mSwapBytes = false;
  if (IsUnicode(encoding)) {
    mEncoding.Set(encoding);
    mTwoByteChars = true;
    mCharWidth = 2;
    ReadByteOrderMark();
  } else if (encoding != nullptr) {
    // With an explicit 8-bit encoding no mark is looked for, so leading FF FE bytes are read as
    // text.
    mEncoding.Set(encoding);
    mTwoByteChars = false;
    mCharWidth = 1;
  } else {
    mEncoding.Set(GEncoding::GetSystem());
    mTwoByteChars = false;
    mCharWidth = 1;
    ReadByteOrderMark();
  }
  // Fetched only now because a mark may have replaced the encoding; sets built earlier could have
  // the wrong character width.
  GEncoding* chosen = mEncoding.Get();
  GString(" \t\n\r").ConvertTo(mWhitespace, chosen);
  GString(" \t").ConvertTo(mBlanks, chosen);
  GString("\n\r").ConvertTo(mLineEnds, chosen);
  GString("\"").ConvertTo(mQuote, chosen);
  GString("\r").ConvertTo(mCR, chosen);
  GString("\n").ConvertTo(mLF, chosen);
  GString("\\").ConvertTo(mEscape, chosen);
}

void GTextReader::ChangeEncoding(GEncoding* encoding) {
  // Setting the same encoding again would reset the byte order, and big-endian text after its mark
  // would then be read unswapped.
  if (encoding != mEncoding.Get()) SetEncoding(encoding);
}

// Count is in characters, but the result is in bytes; callers divide it by mCharWidth.
int GTextReader::ReadChars(GBuffer& chunk, int count) {
  int got = mSource->Read(chunk, count * mCharWidth);
  if (got <= 0) {
    chunk.SetBytes(nullptr, 0);
    return 0;
  }
  if (mTwoByteChars) {
    // An odd byte can only be the end of the data: half a character is dropped.
    got &= ~1;
    chunk.SetLength(got);
    if (mSwapBytes) {
      char* p = chunk.Data();
      for (int i = 0; i + 1 < got; i += 2) {
        char b = p[i];
        p[i] = p[i + 1];
        p[i + 1] = b;
      }
    }
  }
  return got;
}

char16_t GTextReader::CharAt(const GBuffer& text, int index) const {
  return mTwoByteChars ? text.WideAt(index) : static_cast<char16_t>(text.ByteAt(index));
}

bool GTextReader::InSet(const GBuffer& set, char16_t c) const {
  int count = set.Length() / mCharWidth;
  for (int i = 0; i < count; ++i) {
    if (CharAt(set, i) == c) return true;
  }
  return false;
}

void GTextReader::SkipSet(const GBuffer& set) {
  GBuffer chunk;
  for (;;) {
    int got = ReadChars(chunk, kSkipChunkChars);
    if (got <= 0) return;
    int chars = got / mCharWidth;
    for (int i = 0; i < chars; ++i) {
      if (!InSet(set, CharAt(chunk, i))) {
        // Gives back the first other character and all behind it: after three blanks in a 40-byte
        // UTF-16 chunk, 34 bytes return and 6 stay consumed.
        mSource->Unread(got - i * mCharWidth);
        return;
      }
    }
  }
}

bool GTextReader::ReadUpToSet(const GBuffer& set, GString& out) {
  bool result = false;
  GBuffer kept;
  GBuffer chunk;
  for (bool done = false; !done;) {
    int got = ReadChars(chunk, kReadChunkChars);
    if (got <= 0) break;
    // Any character read counts as success, even if it is a delimiter and the text stays empty;
    // false means the data had already ended.
    result = true;
    int chars = got / mCharWidth;
    int end = chars;
    for (int i = 0; i < chars; ++i) {
      if (InSet(set, CharAt(chunk, i))) {
        end = i;
        mSource->Unread(got - i * mCharWidth);
        done = true;
        break;
      }
    }
    kept.Append(chunk.Data(), end * mCharWidth);
  }
  if (IsLosslessToUnicode(kept, mEncoding.Get())) {
    out.Set(kept, mEncoding.Get());
  } else {
    out.Clear();
  }
  return result;
}

void GTextReader::SkipBlanks(bool lineEndsToo) { SkipSet(lineEndsToo ? mWhitespace : mBlanks); }

bool GTextReader::ReadWord(GString& out) {
  SkipSet(mWhitespace);
  return ReadUpToSet(mWhitespace, out);
}

bool GTextReader::ReadUntil(const GString& delimiters, GString& out) {
  GBuffer set;
  // Characters are compared by their encoded values, so the delimiters must be in the reader's
  // encoding.
  delimiters.ConvertTo(set, mEncoding.Get());
  return ReadUpToSet(set, out);
}

bool GTextReader::ReadLine(GString& out) {
  bool result = ReadUpToSet(mLineEnds, out);
  GBuffer c;
  // After ReadUpToSet only a line end or the end of the data can follow. An LF is consumed by this
  // read alone; a CR needs a look at the next character, which goes back unless it is LF.
  if (ReadChars(c, 1) == mCharWidth && CharAt(c, 0) == CharAt(mCR, 0)) {
    result = true;
    int got = ReadChars(c, 1);
    if (got > 0 && !(got == mCharWidth && CharAt(c, 0) == CharAt(mLF, 0))) mSource->Unread(got);
  }
  return result;
}

bool GTextReader::ReadQuotedToken(GString& out) {
  GBuffer chunk;
  int got = ReadChars(chunk, 1);
  if (got != mCharWidth || CharAt(chunk, 0) != CharAt(mQuote, 0)) {
    if (got > 0) mSource->Unread(got);
    return false;
  }
  char16_t quote = CharAt(mQuote, 0);
  char16_t backslash = CharAt(mEscape, 0);
  GBuffer text;
  int search = 0;
  for (;;) {
    if (ReadChars(chunk, kReadChunkChars) <= 0) return false;
    text += chunk;
    int chars = text.Length() / mCharWidth;
    for (int i = search; i < chars; ++i) {
      if (CharAt(text, i) != quote) continue;
      int backslashes = 0;
      for (int j = i - 1; j >= 0 && CharAt(text, j) == backslash; --j) ++backslashes;
      // An odd run of backslashes escapes the quote, while an even run is made of escaped
      // backslashes and the quote closes the token. The run may reach into earlier chunks, which
      // is why text keeps everything read so far.
      if (backslashes % 2 != 0) continue;
      // The closing quote lies in the last chunk, so stepping back stays within it.
      mSource->Unread(text.Length() - i * mCharWidth);
      // Shortened only after Unread, which needed the full length.
      text.SetLength(i * mCharWidth);
      if (mTwoByteChars) {
        UnescapeTextUnits(text);
      } else if (mEncoding.Get()->GetKind() == GEncoding::kUTF8) {
        UnescapeTextUtf8(text);
      } else {
        UnescapeTextBytes(text);
      }
      out.Set(text, mEncoding.Get());
      // Unread gave the closing quote back with the rest; this read consumes it.
      return ReadChars(chunk, 1) == mCharWidth;
    }
    // Earlier quotes have been judged already, so only new characters are searched.
    search = chars;
  }
}

std::unique_ptr<GInputStream> GTextReader::Clone() { return nullptr; }

// Here n counts bytes, and the byte order is left as it is; an odd number read from UTF-16 text
// puts later character reads out of step.
int GTextReader::Read(GBuffer& buffer, int n) { return mSource->Read(buffer, n); }

void GTextReader::Rewind() {}

int GTextReader::Unread(int n) { return mSource->Unread(n); }

void GTextReader::Mark() { mSource->Mark(); }

int GTextReader::ResetToMark() { return mSource->ResetToMark(); }
