#include "base/net/GMimeComposer.h"

#include "base/container/GTable.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GFileKind.h"
#include "base/path/GPathName.h"
#include "base/stream/GFileInputStream.h"
#include "base/stream/GFileOutputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

const char* const kGMimeBoundary = "----=NEXT_PART_QDSFqpterERGdf:sfdzeftrh";

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 76;
// Read size of attached files; a multiple of 3, so that only the last read ends in a partial group.
constexpr int kReadBlock = 1023;

// Appends the 4 characters of a group of 1 to 3 bytes.
void AppendGroup(const unsigned char* bytes, int n, GBuffer& out) {
  unsigned group = static_cast<unsigned>(bytes[0]) << 16;
  if (n > 1) group |= static_cast<unsigned>(bytes[1]) << 8;
  if (n > 2) group |= bytes[2];
  const char chars[4] = {kAlphabet[(group >> 18) & 63], kAlphabet[(group >> 12) & 63],
                         n > 1 ? kAlphabet[(group >> 6) & 63] : '=', n > 2 ? kAlphabet[group & 63] : '='};
  out.Append(chars, 4);
}

// The base64 of the bytes; with a line length, a line break follows every full line.
void AppendBase64(const GBuffer& bytes, GBuffer& out, int lineLength, int& column) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.Data());
  const int n = bytes.Length();
  for (int i = 0; i < n; i += 3) {
    AppendGroup(data + i, n - i < 3 ? n - i : 3, out);
    column += 4;
    if (lineLength > 0 && column >= lineLength) {
      out += "\r\n";
      column = 0;
    }
  }
}

void WriteLine(GOutputStream& stream, GBuffer line) {
  line += "\r\n";
  stream.Write(line);
}

void WriteLine(GOutputStream& stream, const char* line) { WriteLine(stream, GBuffer(line)); }

void WriteBoundaryLine(GOutputStream& stream) {
  GBuffer line("--");
  line += kGMimeBoundary;
  WriteLine(stream, line);
}

GBuffer Quoted(const char* prefix, const GBuffer& value) {
  GBuffer line(prefix);
  line.AppendChar('"');
  line += value;
  line.AppendChar('"');
  return line;
}

// A file counts as PDF by its kind: the kind of its extension (looked up without regard to case)
// has the extension "pdf" or the type code "PDF ".
bool IsPdfFile(const GPathName& file) {
  const GFileKind* kind = GFindOrAddFileKind(file.GetExtension());
  if (kind == nullptr) return false;
  return GStringEqual(kind->GetExtension(), GString("pdf")) || kind->GetTypeCode() == GBuffer("PDF ");
}
}  // namespace

void MimeBase64Encode(GBuffer& group) {
  if (group.Length() < 1 || group.Length() > 3) return;
  GBuffer out;
  AppendGroup(reinterpret_cast<const unsigned char*>(group.Data()), group.Length(), out);
  group = out;
}

GBuffer MimeEncodeHeaderWord(const GString& text, bool asEncodedWord) {
  GBuffer out;
  if (text.IsEmpty()) return out;
  int column = 0;
  if (asEncodedWord) out += "=?UTF-8?B?";
  AppendBase64(text.ToUTF8(), out, 0, column);
  if (asEncodedWord) out += "?=";
  return out;
}

void MimeBuildHeaders(GBuffer& out) {
  out = Quoted("MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=", GBuffer(kGMimeBoundary));
  out += "\r\nContent-Transfer-Encoding: 8bit\r\n";
  out += "This is a multi-part message in MIME format.\r\n";
  out += "\r\n";
}

void MimeWriteLineBreak(GOutputStream& stream) { stream.Write(GBuffer("\r\n")); }

void MimeWriteTextPart(GOutputStream& stream, const GString& text) {
  WriteBoundaryLine(stream);
  WriteLine(stream, Quoted("Content-Type: text/plain; charset=", GBuffer("UTF-8")));
  WriteLine(stream, "Content-Transfer-Encoding: base64");
  MimeWriteLineBreak(stream);
  GBuffer lines;
  int column = 0;
  AppendBase64(text.ToUTF8(), lines, kLineLength, column);
  // A text whose base64 fills its last line exactly already ends with a line break.
  if (column > 0 || lines.IsEmpty()) lines += "\r\n";
  stream.Write(lines);
  MimeWriteLineBreak(stream);
}

void MimeWriteAttachment(GOutputStream& stream, const GPathName& file) {
  WriteBoundaryLine(stream);
  ThrowIfRelativePath(file);
  const GBuffer name = MimeEncodeHeaderWord(file.GetLeafName(), true);
  if (IsPdfFile(file)) {
    WriteLine(stream, "Content-Type: application/pdf");
  } else {
    WriteLine(stream, Quoted("Content-Type: application/octet-stream; name=", name));
  }
  WriteLine(stream, "Content-Transfer-Encoding: base64");
  WriteLine(stream, Quoted("Content-Disposition: attachment; filename=", name));
  MimeWriteLineBreak(stream);

  GFileInputStream input(file);
  GBuffer block;
  GBuffer pending;  // bytes of a group that a short read left incomplete
  GBuffer lines;
  int column = 0;
  while (input.Read(block, kReadBlock) > 0) {
    pending += block;
    const int whole = pending.Length() - pending.Length() % 3;
    lines.SetLength(0);
    AppendBase64(pending.Mid(0, whole), lines, kLineLength, column);
    stream.Write(lines);
    pending.Erase(0, whole);
  }
  lines.SetLength(0);
  AppendBase64(pending, lines, kLineLength, column);
  stream.Write(lines);
  // The data always end with one '=' more, outside the line count.
  stream.Write(GBuffer("=\r\n"));
}

void MimeWriteClosingBoundary(GOutputStream& stream) {
  GBuffer line("--");
  line += kGMimeBoundary;
  line += "--";
  WriteLine(stream, line);
}

void MimeWriteMessage(GOutputStream& stream, const GString& text, const GTable<GPathName>& attachments) {
  MimeWriteTextPart(stream, text);
  for (const GPathName& file : attachments) MimeWriteAttachment(stream, file);
  MimeWriteClosingBoundary(stream);
}

void MimeWriteMessageFile(const GPathName& messageFile, const GString& text, const GTable<GPathName>& attachments) {
  GFileOutputStream stream(messageFile, true);
  MimeWriteMessage(stream, text, attachments);
  stream.Close();
}
