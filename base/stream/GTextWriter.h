#pragma once

#include "base/encoding/GEncodingRef.h"
#include "base/stream/GOutputStream.h"
#include "base/string/GBuffer.h"

#include <memory>

class GEncoding;
class GString;

// Writes strings converted into one encoding, with CR LF line ends. In the Unicode encoding the
// text starts with the byte-order mark FF FE, which the text reader's detection relies on.
class GTextWriter : public GOutputStream {
 public:
  // A null encoding stands for the system's 8-bit encoding.
  GTextWriter(GOutputStream* target, GEncoding* encoding);
  GTextWriter(std::unique_ptr<GOutputStream> target, GEncoding* encoding);
  ~GTextWriter() override;

  // Writes the byte-order mark when the encoding is Unicode and writeMark is set.
  void SetEncoding(GEncoding* encoding, bool writeMark);
  GEncoding* GetEncoding() const { return mEncoding.Get(); }

  int Write(const GString& text);
  int Write(const char* ascii);
  // The text escaped and in double quotes, as the text reader's quoted tokens read it back.
  int WriteQuoted(const GString& text);
  int WriteLineEnd();

  // Raw bytes pass to the target unchanged.
  int Write(const GBuffer& bytes) override;

 private:
  GEncodingRef mEncoding;
  GOutputStream* mTarget;
  bool mOwns;
  bool mWriteCR;
  bool mWriteLF;
  GBuffer mCR;
  GBuffer mLF;
};
