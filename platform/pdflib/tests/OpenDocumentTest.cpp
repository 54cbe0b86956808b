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
  WriteFile(File("garbage.pdf"), "%PDF-1.4\nthis is no PDF at all\n");
  WriteFile(File("profile.qxprofile"), "QXPDF-PROFILE 1\nmax-version version=1.4\n");
  WriteFile(File("list.qxactions"), "QXPDF-ACTIONS 1\nremove-metadata\n");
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
  bytes = bytes.substr(0, at) + "startxref\n999999\n%%EOF\n";  // the cross-reference is lost
  WriteFile(path, bytes);

  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(Run(path, doc, report), (Counts{0, 0, 1, 0, 0}));
  CQL_PageCountParams pages{sizeof(CQL_PageCountParams), &doc, 0};
  EXPECT_EQ(CQL_GetPageCount(&pages), CQL_OK);
  EXPECT_EQ(pages.pageCount, 2);

  // What the library writes is sound: it opens without another repair.
  ASSERT_EQ(SavePdf(doc, File("repaired.pdf"), true, false), CQL_OK);
  CQL_Handle again = 0, report2 = 0;
  EXPECT_EQ(Run(File("repaired.pdf"), again, report2), (Counts{0, 0, 0, 0, 0}));
}

TEST_F(OpenDocumentTest, DocumentInformationComesByTheTwoCallPattern) {
  PdfSpec spec;
  spec.version = "1.6";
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
  EXPECT_EQ(title.length, static_cast<int32_t>(expected.size() * 2));
  EXPECT_EQ(author.length, 0);
  EXPECT_EQ(info.majorVersion, 1);
  EXPECT_EQ(info.minorVersion, 6);

  std::u16string buffer(expected.size() + 1, u'x');
  title.buffer = &buffer[0];
  title.length = static_cast<int32_t>(buffer.size() * 2);
  ASSERT_EQ(CQL_GetDocumentInfo(&info), CQL_OK);
  EXPECT_EQ(buffer, expected + u'\0');

  // A buffer that is too small is never overrun and reports the length needed.
  std::u16string small(2, u'x');
  title.buffer = &small[0];
  title.length = 4;
  EXPECT_EQ(CQL_GetDocumentInfo(&info), CQL_ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(small, u"xx");
  EXPECT_EQ(title.length, static_cast<int32_t>(expected.size() * 2));
}

}  // namespace
}  // namespace cqltest
