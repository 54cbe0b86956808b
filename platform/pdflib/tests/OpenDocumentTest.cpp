/*
 * Tests what the library does with files it is asked to open: the result code for a file it cannot
 * use, the damage it repairs, and the reading of title and version. Each test puts its files in
 * the fixture's folder, several of them by editing the bytes of a sound PDF from MakePdf. Open is
 * called where the result code matters; Run also processes the document and returns the report's
 * counts. The edits to cross-reference data rely on MakePdf writing a plain table when
 * objectStreams is off.
 */
#include "platform/pdflib/tests/PdfLibFixture.h"

#include <sys/stat.h>

namespace cqltest {
namespace {

class OpenDocumentTest : public PdfLibTest {};

TEST_F(OpenDocumentTest, FilesThatAreNotPdfDocumentsGiveTheirCode) {
  const std::string pdf = Pdf("real.pdf", PdfSpec());
  WriteFile(File("text.txt"), "Just some text\n");
  // "%PDF-" only after the first 1,024 bytes does not make a PDF.
  WriteFile(File("late.pdf"), std::string(1100, ' ') + ReadFile(pdf));
  // The header gets this file past the test for being a PDF, so the nonsense after it counts as
  // damage.
  WriteFile(File("garbage.pdf"), "%PDF-1.4\nthis is no PDF at all\n");
  WriteFile(File("profile.qxprofile"), "QXPDF-PROFILE 1\nmax-version version=1.4\n");
  WriteFile(File("list.qxactions"), "QXPDF-ACTIONS 1\nremove-metadata\n");
  // A folder with a PDF's name must be refused for its type. The table's missing.pdf is
  // deliberately not created.
  mkdir(File("folder.pdf").c_str(), 0755);
  const struct {
    const char* name;
    CQL_Result code;
  } cases[] = {{"text.txt", CQL_ERR_NOT_PDF},
               {"late.pdf", CQL_ERR_NOT_PDF},
               {"garbage.pdf", CQL_ERR_DAMAGED},
               {"profile.qxprofile", CQL_ERR_IS_PROFILE},
               {"list.qxactions", CQL_ERR_IS_ACTION_LIST},
               {"missing.pdf", CQL_ERR_FILE_NOT_FOUND},
               {"folder.pdf", CQL_ERR_FILE_TYPE}};
  for (const auto& c : cases) {
    CQL_Handle doc = 0;
    EXPECT_EQ(Open(File(c.name), doc), c.code) << c.name;
    EXPECT_EQ(doc, 0u) << c.name;
    EXPECT_NE(LastError().find(c.name), std::string::npos) << c.name << ": " << LastError();
  }
}

TEST_F(OpenDocumentTest, EncryptedDocumentsAreNotSupported) {
  PdfSpec withPassword;
  withPassword.userPassword = "user-secret";
  PdfSpec openToAll;
  // MakePdf still encrypts here, with an empty user password, so a reader needs no prompt, yet the
  // library must refuse the file just the same.
  openToAll.encryptWithoutPassword = true;
  for (const std::string& path : {Pdf("locked.pdf", withPassword), Pdf("open.pdf", openToAll)}) {
    CQL_Handle doc = 0;
    EXPECT_EQ(Open(path, doc), CQL_ERR_ENCRYPTED) << path;
    EXPECT_EQ(doc, 0u);
  }
}

TEST_F(OpenDocumentTest, ARepairableDocumentOpensWithTheRepairAsOneFix) {
  PdfSpec spec;
  spec.pages = 2;
  const std::string path = Pdf("damaged.pdf", spec);
  std::string bytes = ReadFile(path);
  const size_t at = bytes.rfind("startxref");
  ASSERT_NE(at, std::string::npos);
  // Offset 999999 lies far beyond the end of this small file, so the objects can be found again
  // only by scanning the bytes for them.
  bytes = bytes.substr(0, at) + "startxref\n999999\n%%EOF\n";  // the cross-reference is lost
  WriteFile(path, bytes);

  CQL_Handle doc = 0, report = 0;
  // Counts lists errors, warnings, fixes, failures and non-critical failures in that order, so
  // this expects one fix and nothing else.
  EXPECT_EQ(Run(path, doc, report), (Counts{0, 0, 1, 0, 0}));
  CQL_PageCountParams pages{sizeof(CQL_PageCountParams), &doc, 0};
  EXPECT_EQ(CQL_GetPageCount(&pages), CQL_OK);
  EXPECT_EQ(pages.pageCount, 2);

  // What the library writes is sound: it opens without another repair.
  ASSERT_EQ(SavePdf(doc, File("repaired.pdf"), true, false), CQL_OK);
  CQL_Handle again = 0, report2 = 0;
  EXPECT_EQ(Run(File("repaired.pdf"), again, report2), (Counts{0, 0, 0, 0, 0}));
}

TEST_F(OpenDocumentTest, WrongCrossReferenceOffsetsAreRepairedWithEveryPage) {
  PdfSpec spec;
  spec.pages = 30;
  const std::string path = Pdf("offsets.pdf", spec);
  std::string bytes = ReadFile(path);
  // Every in-use entry points 40 bytes too far, as after an editor inserted text above.
  for (size_t at = bytes.find("\nxref\n"); (at = bytes.find(" 00000 n", at)) != std::string::npos; at += 8) {
    // An entry reads "0000000015 00000 n" and the match starts at the space after the offset, so
    // the ten digits before it are the offset. Here 15 becomes 55.
    std::string field = std::to_string(std::stol(bytes.substr(at - 10, 10)) + 40);
    // Padding back to ten digits ("55" to "0000000055") keeps the table's fixed entry width and
    // leaves the file length and the search position valid.
    bytes.replace(at - 10, 10, std::string(10 - field.size(), '0') + field);
  }
  WriteFile(path, bytes);
  // The structure check as a failure: what the repair mended is the repair's one fix, not a
  // structure failure, so the file is fixed.
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("p.qxprofile", "QXPDF-PROFILE 1\nstructure severity=failure\n")),
            CQL_OK);

  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(Run(path, doc, report), (Counts{0, 0, 1, 0, 0}));
  CQL_PageCountParams pages{sizeof(CQL_PageCountParams), &doc, 0};
  EXPECT_EQ(CQL_GetPageCount(&pages), CQL_OK);
  EXPECT_EQ(pages.pageCount, 30);
}

// A hot folder must never take a half-copied or gutted file for a repaired one: it would file
// it as a fix and replace it with an empty output.
TEST_F(OpenDocumentTest, FilesThatLostPartsOfThemselvesAreDamagedBeyondRepair) {
  PdfSpec linearized;
  // A linearized file carries cross-reference data for its first page near the front, so even its
  // first half keeps a readable table.
  linearized.pages = 200;
  linearized.linearized = true;
  PdfSpec plain;
  plain.pages = 20;
  PdfSpec compressed = plain;
  compressed.version = "1.5";
  compressed.objectStreams = true;
  const std::string linear = ReadFile(Pdf("linear.pdf", linearized));
  const std::string flat = ReadFile(Pdf("flat.pdf", plain));
  const std::string packed = ReadFile(Pdf("packed.pdf", compressed));
  // Cuts 20 bytes before the last "endobj": the last object loses its end, and whatever followed
  // it is gone too.
  const auto cutInLastObject = [](const std::string& bytes) { return bytes.substr(0, bytes.rfind("endobj") - 20); };
  std::string noPageTree = flat;
  const size_t pagesKey = noPageTree.find("/Pages ");
  ASSERT_NE(pagesKey, std::string::npos);
  // The replacement has the same length, so the cross-reference offsets stay right and the lost
  // key is the sole damage.
  noPageTree.replace(pagesKey, 6, "/Pagez");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"linear-half.pdf", linear.substr(0, linear.size() / 2)},
      {"linear-cut-last.pdf", cutInLastObject(linear)},
      {"flat-half.pdf", flat.substr(0, flat.size() / 2)},
      {"flat-cut-last.pdf", cutInLastObject(flat)},
      {"packed-cut-last.pdf", cutInLastObject(packed)},
      {"no-page-tree.pdf", noPageTree},
      {"empty.pdf", ""},
  };
  for (const auto& c : cases) {
    WriteFile(File(c.name), c.bytes);
    CQL_Handle doc = 0;
    // Only a lower bound is checked, so the cases may fail with different codes.
    EXPECT_GE(Open(File(c.name), doc), 2000) << c.name;
    EXPECT_EQ(doc, 0u) << c.name;
    EXPECT_NE(LastError().find(c.name), std::string::npos) << c.name << ": " << LastError();
  }
}

TEST_F(OpenDocumentTest, DocumentInformationComesByTheTwoCallPattern) {
  PdfSpec spec;
  spec.version = "1.6";
  // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
  // and the "e" would become part of it.
  spec.title =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xF0\x9F\x98\x80";  // beyond the BMP too
  CQL_Handle doc = 0;
  ASSERT_EQ(Open(Pdf("info.pdf", spec), doc), CQL_OK);

  CQL_StringOut title{sizeof(CQL_StringOut), nullptr, 0};
  CQL_StringOut author{sizeof(CQL_StringOut), nullptr, 0};
  CQL_Date created{};
  created.size = sizeof created;
  CQL_DocumentInfo info{};
  info.size = sizeof info;
  info.document = &doc;
  info.encoding = CQL_ENC_UTF16;
  info.title = &title;
  info.author = &author;
  info.created = &created;
  ASSERT_EQ(CQL_GetDocumentInfo(&info), CQL_OK);
  const std::u16string expected = ToUtf16(spec.title);
  // Lengths are in bytes without the terminator: six units for the first six characters and a
  // surrogate pair for the last make 8 units, so 16.
  EXPECT_EQ(title.length, static_cast<int32_t>(expected.size() * 2));
  EXPECT_EQ(author.length, 0);
  EXPECT_EQ(info.majorVersion, 1);
  EXPECT_EQ(info.minorVersion, 6);

  std::u16string buffer(expected.size() + 1, u'x');
  title.buffer = &buffer[0];
  // The length field goes in as capacity and comes out as text length, so it must be set again
  // before each call. Here it is 9 units, 18 bytes, with room for the terminator.
  title.length = static_cast<int32_t>(buffer.size() * 2);
  ASSERT_EQ(CQL_GetDocumentInfo(&info), CQL_OK);
  EXPECT_EQ(buffer, expected + u'\0');

  // A buffer that is too small is never overrun and reports the length needed.
  std::u16string small(2, u'x');
  title.buffer = &small[0];
  // Four bytes hold two units where 16 bytes are needed.
  title.length = 4;
  EXPECT_EQ(CQL_GetDocumentInfo(&info), CQL_ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(small, u"xx");
  EXPECT_EQ(title.length, static_cast<int32_t>(expected.size() * 2));
}

}  // namespace
}  // namespace cqltest
