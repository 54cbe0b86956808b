#pragma once

#include "base/encoding/GEncodingRef.h"
#include "base/stream/GPushbackInputStream.h"
#include "base/string/GBuffer.h"

class GEncoding;
class GString;

// Reads text written by GTextWriter back in: lines, words, blanks and double-quoted escaped
// tokens, in an 8-bit encoding (one byte per character) or UTF-16 in either byte order. It steps
// back over every byte it looked at but did not consume, so the next operation starts right
// behind the last consumed character; the source must therefore be able to step back a chunk
// (a GByteSource of at least 1,024 bytes, or a GStringInputStream).
class GTextReader : public GPushbackInputStream {
 public:
  // A null encoding asks for detection from the byte-order mark, else the system's 8-bit one.
  GTextReader(GPushbackInputStream* source, GEncoding* encoding);
  GTextReader(std::unique_ptr<GPushbackInputStream> source, GEncoding* encoding);
  ~GTextReader() override;

  // Chooses width and byte order (reading a byte-order mark where one may stand) and builds the
  // character sets in the chosen encoding.
  void SetEncoding(GEncoding* encoding);
  void ChangeEncoding(GEncoding* encoding);
  GEncoding* GetEncoding() const { return mEncoding.Get(); }
  int GetCharWidth() const { return mCharWidth; }
  bool IsSwapped() const { return mSwapBytes; }

  // Skips spaces and tabs, and line ends too when asked.
  void SkipBlanks(bool lineEndsToo);
  // Skips whitespace, then reads up to the next whitespace, which stays unread.
  bool ReadWord(GString& out);
  // Reads up to the next CR or LF and consumes the line end (CR LF, CR or LF). False only when
  // the data had already ended. A line that does not convert to Unicode without loss reads as an
  // empty string.
  bool ReadLine(GString& out);
  // Reads up to the first of the given characters, which stays unread.
  bool ReadUntil(const GString& delimiters, GString& out);
  // Reads a token in double quotes at the present position (blanks are not skipped) and
  // unescapes it. False, with out unchanged, when no quote stands here or the data ends inside.
  bool ReadQuotedToken(GString& out);

  // As a stream the reader passes raw bytes through to its source.
  std::unique_ptr<GInputStream> Clone() override;
  int Read(GBuffer& buffer, int n) override;
  void Rewind() override;
  int Unread(int n) override;
  void Mark() override;
  int ResetToMark() override;

 private:
  int ReadChars(GBuffer& chunk, int count);
  char16_t CharAt(const GBuffer& text, int index) const;
  bool InSet(const GBuffer& set, char16_t c) const;
  void SkipSet(const GBuffer& set);
  bool ReadUpToSet(const GBuffer& set, GString& out);
  void ReadByteOrderMark();
  void Unescape(const GBuffer& text, GBuffer& out) const;

  GBuffer mWhitespace;
  GBuffer mBlanks;
  GBuffer mLineEnds;
  GBuffer mQuote;
  GBuffer mCR;
  GBuffer mLF;
  GBuffer mEscape;
  GPushbackInputStream* mSource;
  bool mOwns;
  GEncodingRef mEncoding;
  bool mSwapBytes;
  bool mTwoByteChars;
  int mCharWidth;
};
