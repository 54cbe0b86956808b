/*
 * Converts text into the chosen encoding and passes the bytes on at once, so the target receives
 * everything in call order. SetEncoding prepares the line ends that WriteLineEnd sends later.
 */
#include "base/stream/GTextWriter.h"

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"
#include "base/text/GTextEscaping.h"

GTextWriter::GTextWriter(GOutputStream* target, GEncoding* encoding)
    : mTarget(target), mOwns(false), mWriteCR(true), mWriteLF(true) {
  SetEncoding(encoding, true);
}

GTextWriter::GTextWriter(std::unique_ptr<GOutputStream> target, GEncoding* encoding)
    : mTarget(target.get()), mOwns(true), mWriteCR(true), mWriteLF(true) {
  // SetEncoding may write to the target and so may throw. Until release, the unique_ptr still
  // deletes the target, because the destructor does not run for a half-built writer.
  SetEncoding(encoding, true);
  target.release();
}

GTextWriter::~GTextWriter() {
  if (mOwns) delete mTarget;
}

void GTextWriter::SetEncoding(GEncoding* encoding, bool writeMark) {
  if (encoding == nullptr) encoding = GEncoding::GetSystem();
  mEncoding.Set(encoding);
  // Encodings are compared by name, not by pointer.
  if (writeMark && GBufferEqual(encoding->GetName(), GEncoding::GetUnicode()->GetName())) {
    // Unicode text is UTF-16LE on every host, so its mark is always FF FE.
    static const char kByteOrderMark[2] = {'\xFF', '\xFE'};
    mTarget->Write(GBuffer(kByteOrderMark, 2));
  }
  GString("\r").ConvertTo(mCR, encoding);
  GString("\n").ConvertTo(mLF, encoding);
}

int GTextWriter::Write(const GString& text) {
  GBuffer bytes;
  text.ConvertTo(bytes, mEncoding.Get());
  return mTarget->Write(bytes);
}

int GTextWriter::Write(const char* ascii) { return Write(GString(ascii != nullptr ? ascii : "")); }

int GTextWriter::WriteQuoted(const GString& text) {
  GString quoted(text);
  GQuoteString(quoted);
  return Write(quoted);
}

int GTextWriter::WriteLineEnd() {
  // The count is in bytes: in UTF-16LE, CR and LF take two each, giving 4.
  int count = 0;
  if (mWriteCR) count += mTarget->Write(mCR);
  if (mWriteLF) count += mTarget->Write(mLF);
  return count;
}

int GTextWriter::Write(const GBuffer& bytes) { return mTarget->Write(bytes); }
