/*
 * Compares the composer's output byte for byte with MIME text put together in the tests: the
 * header block, encoded header words, text parts, attachments and whole message files. The
 * fixture's helpers each write one part into a fresh buffer, and the constants and OctetHead
 * supply the fixed lines around the data. A text part ends with an empty line, while an attachment
 * ends with an extra '=' and a line break, and the expected strings rest on that difference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/net/GMimeComposer.h"
#include "base/stream/GBufferWriter.h"

namespace {
// A separator line is two hyphens plus the boundary that the header block declares. The boundary
// itself starts with four hyphens, which makes six here, and the two texts have to change
// together.
const std::string kBoundaryLine = "------=NEXT_PART_QDSFqpterERGdf:sfdzeftrh\r\n";
// The two hyphens after the boundary mark the end of the whole message.
const std::string kClosingLine = "------=NEXT_PART_QDSFqpterERGdf:sfdzeftrh--\r\n";
const std::string kTextHead = kBoundaryLine +
                              "Content-Type: text/plain; charset=\"UTF-8\"\r\n"
                              "Content-Transfer-Encoding: base64\r\n"
                              "\r\n";

class MimeComposerTest : public NetServicesTest {
 protected:
  // The file is written into the test's folder first, because the composer takes a path and reads
  // the bytes itself.
  std::string Attachment(const std::string& leaf, const std::string& bytes) {
    WriteFileBytes(mDir.File(leaf), bytes);
    GBuffer out;
    GBufferWriter writer(out);
    MimeWriteAttachment(writer, Path(leaf));
    return Bytes(out);
  }
  std::string TextPart(const GString& text) {
    GBuffer out;
    GBufferWriter writer(out);
    MimeWriteTextPart(writer, text);
    return Bytes(out);
  }
};

// The name appears twice, as the type's name and as the file name, and callers pass it already
// encoded by Word.
std::string OctetHead(const std::string& name) {
  return kBoundaryLine + "Content-Type: application/octet-stream; name=\"" + name +
         "\"\r\n"
         "Content-Transfer-Encoding: base64\r\n"
         "Content-Disposition: attachment; filename=\"" +
         name + "\"\r\n\r\n";
}

std::string Word(const std::string& utf8) { return "=?UTF-8?B?" + Base64Encode(utf8) + "?="; }
}  // namespace

TEST_F(MimeComposerTest, HeaderBlockAndHeaderWords) {
  // The old content must be gone afterwards: building the headers replaces the buffer and does not
  // append to it.
  GBuffer headers("stale");
  MimeBuildHeaders(headers);
  EXPECT_EQ(
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"----=NEXT_PART_QDSFqpterERGdf:sfdzeftrh\"\r\n"
      "Content-Transfer-Encoding: 8bit\r\n"
      "This is a multi-part message in MIME format.\r\n"
      "\r\n",
      Bytes(headers));

  // An empty text stays empty and gets no encoded-word frame around nothing.
  EXPECT_EQ("", Bytes(MimeEncodeHeaderWord(GString(""), true)));
  EXPECT_EQ("=?UTF-8?B?SGVsbG8=?=", Bytes(MimeEncodeHeaderWord(GString("Hello"), true)));
  EXPECT_EQ("SGVsbG8=", Bytes(MimeEncodeHeaderWord(GString("Hello"), false)));
  // The literal is split after \xbc because the following 'f' is a hexadecimal digit and would
  // otherwise be read as part of the escape.
  const std::string umlauts = "Pr\xc3\xbc" "fbericht f\xc3\xbcr J\xc3\xb6rg";
  EXPECT_EQ(Word(umlauts), Bytes(MimeEncodeHeaderWord(GString::FromUTF8(umlauts.c_str()), true)));
  // One word however long: no folding.
  const std::string longText(200, 'a');
  EXPECT_EQ(Word(longText), Bytes(MimeEncodeHeaderWord(GString(longText.c_str()), true)));

  // Padding depends on the length: one byte gives two '=', two bytes give one and three bytes give
  // none.
  const std::pair<std::string, std::string> groups[] = {
      {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"", ""}, {"Mann", "Mann"}};
  for (const auto& group : groups) {
    GBuffer bytes = Buf(group.first);
    MimeBase64Encode(bytes);
    EXPECT_EQ(group.second, Bytes(bytes)) << group.first;
  }
}

TEST_F(MimeComposerTest, TextPartIsWrappedAt76Characters) {
  EXPECT_EQ(kTextHead + "SGVsbG8gd29ybGQ=\r\n\r\n", TextPart(GString("Hello world")));
  // An empty text leaves an empty data line: three empty lines after the encoding line.
  EXPECT_EQ(kTextHead + "\r\n\r\n", TextPart(GString("")));

  // 57 bytes fill one line exactly; 58 start a second one.
  const std::string full(57, 'x');
  EXPECT_EQ(kTextHead + Base64Encode(full) + "\r\n\r\n", TextPart(GString(full.c_str())));
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  // The two-byte letter brings the text to 304 bytes, which encode to 408 characters: five lines
  // of 76 and a last one of 28.
  text += "\xc3\xa9nd";
  const std::string encoded = Base64Encode(text);
  std::string expected = kTextHead;
  for (size_t i = 0; i < encoded.size(); i += 76) expected += encoded.substr(i, 76) + "\r\n";
  expected += "\r\n";
  const std::string part = TextPart(GString::FromUTF8(text.c_str()));
  EXPECT_EQ(expected, part);
  // The decoder gets the line breaks along with the data, so the round trip also relies on its
  // skipping them.
  EXPECT_EQ(text, Base64Decode(part.substr(kTextHead.size())));
}

TEST_F(MimeComposerTest, AttachmentDataEndWithAnExtraEquals) {
  const std::string name = Word("data.bin");
  // The extra '=' follows the data directly, so one byte ends in "UQ===". After 57 bytes the line
  // is already full with 76 characters, and the '=' moves to a line of its own. With 58 bytes it
  // ends the second line.
  const std::pair<size_t, std::string> cases[] = {
      {0, "=\r\n"},
      {1, Base64Encode(std::string(1, 'Q')) + "=\r\n"},
      {3, Base64Encode("QQQ") + "=\r\n"},
      {57, Base64Encode(std::string(57, 'Q')) + "\r\n=\r\n"},
      {58, Base64Encode(std::string(57, 'Q')) + "\r\n" + Base64Encode("Q") + "=\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OctetHead(name) + c.second, Attachment("data.bin", std::string(c.first, 'Q'))) << c.first;
  }

  // Larger than one read of the file: every line holds 76 characters, and the bytes come back.
  const std::string bytes = BinaryBytes(5000);
  const std::string part = Attachment("big.bin", bytes);
  const std::string data = part.substr(OctetHead(Word("big.bin")).size());
  std::vector<std::string> lines;
  // Only text closed by a line break counts as a line, so an unfinished last line would be missing
  // from the count below.
  for (size_t at = 0, next; (next = data.find("\r\n", at)) != std::string::npos; at = next + 2) {
    lines.push_back(data.substr(at, next - at));
  }
  ASSERT_EQ(88u, lines.size());  // 6668 characters, then the extra '='
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(76u, lines[i].size()) << i;
  // 87 full lines take 6612 of the 6668 characters. The remaining 56 and the extra '=' make 57.
  EXPECT_EQ(57u, lines.back().size());
  // 5000 bytes are 1666 groups of three and two bytes more. Those two start at 4998 and fill the
  // last four characters, at position 52 of the last line.
  EXPECT_EQ(Base64Encode(bytes.substr(4998)) + "=", lines.back().substr(52));
  EXPECT_EQ(bytes, Base64Decode(data));
}

TEST_F(MimeComposerTest, PdfFilesAreApplicationPdfWithoutName) {
  const std::string pdfHead = kBoundaryLine +
                              "Content-Type: application/pdf\r\n"
                              "Content-Transfer-Encoding: base64\r\n"
                              "Content-Disposition: attachment; filename=\"";
  // "%PD" has three bytes and needs no padding, so the single '=' after it is the extra one.
  EXPECT_EQ(pdfHead + Word("report.pdf") + "\"\r\n\r\n" + Base64Encode("%PD") + "=\r\n",
            Attachment("report.pdf", "%PD"));
  // The kind look-up ignores case, so capitals find the PDF kind too.
  EXPECT_EQ(pdfHead + Word("REPORT.PDF") + "\"\r\n\r\n=\r\n", Attachment("REPORT.PDF", ""));
  // Non-ASCII names reach the headers as UTF-8 inside the encoded word.
  const std::string leaf = "B\xc3\xa4richt \xe2\x82\xac.txt";
  // A .txt file is sent as application/octet-stream too, not as text.
  EXPECT_EQ(OctetHead(Word(leaf)) + "=\r\n", Attachment(leaf, ""));
}

TEST_F(MimeComposerTest, BadAttachmentsRaiseAfterTheBoundaryLine) {
  GBuffer out;
  GBufferWriter writer(out);
  try {
    MimeWriteAttachment(writer, GPathName("relative/file.txt"));
    // FAIL() records the failure and returns from the test, so the handler below sees only what
    // the composer throws.
    FAIL();
  } catch (const GException& e) {
    EXPECT_EQ(40068, e.GetCode());
  }
  // The boundary line is written before the path is checked and is not taken back, so a caller
  // that catches the error holds a started part.
  EXPECT_EQ(kBoundaryLine, Bytes(out));
  EXPECT_THROW(MimeWriteAttachment(writer, Path("missing.txt")), GException);
}

TEST_F(MimeComposerTest, MessageFileHoldsTextAttachmentsAndClosingBoundary) {
  WriteFileBytes(mDir.File("a.txt"), "abc");
  GTable<GPathName> attachments;
  attachments.Append(Path("a.txt"));
  std::filesystem::create_directories(mDir.File("out"));
  // The old file is far longer than the new message, so the comparison fails if the file is not
  // cut to its new length.
  WriteFileBytes(mDir.File("out/message.msg"), std::string(10000, 'o'));
  MimeWriteMessageFile(Path("out/message.msg"), GString("Hi"), attachments);
  // The file starts directly with the first boundary line. The header block from MimeBuildHeaders
  // is not part of it.
  EXPECT_EQ(kTextHead + "SGk=\r\n\r\n" + OctetHead(Word("a.txt")) + "YWJj=\r\n" + kClosingLine,
            ReadFileBytes(mDir.File("out/message.msg")));

  // Without attachments, and into a folder that does not exist yet.
  MimeWriteMessageFile(Path("new/folder/m.msg"), GString(""), GTable<GPathName>());
  EXPECT_EQ(kTextHead + "\r\n\r\n" + kClosingLine, ReadFileBytes(mDir.File("new/folder/m.msg")));
}
