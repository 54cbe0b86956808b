#include "base/stream/GTextWriter.h"

#include "base/encoding/GEncoding.h"
#include "base/string/GString.h"

namespace {
// Escaping of quoted tokens: TAB, every line end (CR, LF, CR LF, LF CR), the double quote and the
// backslash. NOTE: stands in for GQuoteString of the text utilities until they are merged; switch
// WriteQuoted to it then.
GString QuoteText(const GString& text) {
  GBuffer wide;
  text.ConvertTo(wide, GEncoding::GetUnicode());
  int count = wide.WideLength();
  GBuffer out;
  out.AppendWideChar(u'"');
  for (int i = 0; i < count; ++i) {
    char16_t unit = wide.WideAt(i);
    switch (unit) {
      case u'\t':
        out.AppendWideChar(u'\\');
        out.AppendWideChar(u't');
        break;
      case u'\r':
      case u'\n': {
        char16_t other = unit == u'\r' ? u'\n' : u'\r';
        if (i + 1 < count && wide.WideAt(i + 1) == other) ++i;
        out.AppendWideChar(u'\\');
        out.AppendWideChar(u'n');
        break;
      }
      case u'"':
      case u'\\':
        out.AppendWideChar(u'\\');
        out.AppendWideChar(unit);
        break;
      default:
        out.AppendWideChar(unit);
    }
  }
  out.AppendWideChar(u'"');
  return GString(out, GEncoding::GetUnicode());
}
}  // namespace

GTextWriter::GTextWriter(GOutputStream* target, GEncoding* encoding)
    : mTarget(target), mOwns(false), mWriteCR(true), mWriteLF(true) {
  SetEncoding(encoding, true);
}

GTextWriter::GTextWriter(std::unique_ptr<GOutputStream> target, GEncoding* encoding)
    : mTarget(target.get()), mOwns(true), mWriteCR(true), mWriteLF(true) {
  SetEncoding(encoding, true);
  target.release();
}

GTextWriter::~GTextWriter() {
  if (mOwns) delete mTarget;
}

void GTextWriter::SetEncoding(GEncoding* encoding, bool writeMark) {
  if (encoding == nullptr) encoding = GEncoding::GetSystem();
  mEncoding.Set(encoding);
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

int GTextWriter::WriteQuoted(const GString& text) { return Write(QuoteText(text)); }

int GTextWriter::WriteLineEnd() {
  int count = 0;
  if (mWriteCR) count += mTarget->Write(mCR);
  if (mWriteLF) count += mTarget->Write(mLF);
  return count;
}

int GTextWriter::Write(const GBuffer& bytes) { return mTarget->Write(bytes); }
