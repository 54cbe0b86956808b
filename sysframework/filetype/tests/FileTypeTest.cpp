/*
 * Checks the file type registry and MIME sniffing against real files written for each test. The
 * fixture empties the registry before a test, so each one decides for itself whether the built-in
 * types get loaded: a lookup first brings them in, a registration first keeps them out. The
 * sniffing tests run tables of names and contents through one helper that turns a null answer into
 * readable text.
 */
#include <gtest/gtest.h>

#include <string>

#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileSpecFunctions.h"
#include "sysframework/testing/SysFileTestSupport.h"
#include "sysframework/filetype/NoxFileType.h"
#include "testing/FileTest.h"

using namespace NimSys;

namespace {
class FileTypeTest : public FileTest {
 protected:
  // The registry belongs to the process, so types left by an earlier test would otherwise change
  // which lookups succeed here.
  void SetUp() override {
    FileTest::SetUp();
    clearFileTypeRegistry();
  }
  NoxFileSpec File(const std::string& name, const std::string& content) {
    WriteFile(name, content);
    return SpecOf(Native(name));
  }
  std::string Sniffed(const std::string& name, const std::string& content, bool contentFirst) {
    NoxFileSpec spec = File(name, content);
    const char* mime = NoxFileSpecFunctions().sniffMimeType(spec, contentFirst);
    // A std::string must not be built from a null pointer, hence the marker text that the tables
    // can compare with.
    return mime != nullptr ? mime : "(null)";
  }
};

// The explicit length of 10 is needed because the fifth byte is zero and would end the string
// after four.
const std::string kJpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
}  // namespace

TEST_F(FileTypeTest, BuiltInTypesMatchByExtension) {
  // This lookup comes before any registration, so it loads the built-in types that the rest of the
  // test relies on.
  const NoxFileType* pdf = findFileType(3044);
  ASSERT_NE(nullptr, pdf);
  NoxFileSpec upper = File("report.PDF", "%PDF-1.4");
  // PDF content under a .txt name: mode 0 must go by the extension and refuse it.
  NoxFileSpec text = File("report.txt", "%PDF-1.4");
  EXPECT_TRUE(pdf->matches(upper, 0));
  EXPECT_FALSE(pdf->matches(text, 0));
  EXPECT_TRUE(matchesFileType(upper, 3044, 0));
  EXPECT_EQ(u"Log File", *getFileTypeDescription(FourCharCode("LOG ")));
  EXPECT_EQ(nullptr, findFileType(420));
  EXPECT_EQ(nullptr, getFileTypeDescription(420));

  // 'TEXT' groups several types: mode 0 matches as mode 1, by extension alone.
  NoxFileSpec log = File("trace.LOG", "x");
  bool known = false;
  EXPECT_TRUE(matchesFileType(log, FourCharCode("LOG "), 0, &known));
  EXPECT_TRUE(known);
  // The flag is still true from the call before, so this also shows that an unknown code resets
  // it.
  EXPECT_FALSE(matchesFileType(log, 999, 0, &known));
  EXPECT_FALSE(known);

  // Starts as true to prove that an empty list, which matches everything, still reports no known
  // type.
  bool anyKnown = true;
  EXPECT_TRUE(matchesAnyFileType(text, {}, 0, &anyKnown));
  EXPECT_FALSE(anyKnown);
  // The unknown 999 must not end the search before 3044 matches.
  EXPECT_TRUE(matchesAnyFileType(upper, {999, 423, 3044}, 0, &anyKnown));
  EXPECT_TRUE(anyKnown);
  EXPECT_FALSE(matchesAnyFileType(text, {999, 3044}, 0, &anyKnown));
}

TEST_F(FileTypeTest, OwnTypesRegisteredFirstKeepTheBuiltInsOut) {
  NoxFileType mine;
  mine.addExtension(std::string("qx"));
  // The same extension through the other overload; the list must still hold one entry.
  mine.addExtension(std::u16string(u"qx"));
  mine.addMimeType("application/pdf");
  mine.addTypeCode(FourCharCode("QXQX"));
  mine.setDescription(u"Quarrix");
  EXPECT_EQ(1u, mine.extensions.size());
  registerFileType(77, mine);
  EXPECT_EQ(nullptr, findFileType(3044));
  ASSERT_NE(nullptr, findFileType(77));
  setFileTypeDescription(77, u"Changed");
  EXPECT_EQ(u"Changed", *getFileTypeDescription(77));
  // Describing an unregistered code must not create a type for it.
  setFileTypeDescription(78, u"nothing");
  EXPECT_EQ(nullptr, findFileType(78));

  // Mode 2 trusts the content as well.
  NoxFileSpec pdfNamedOtherwise = File("scan.bin", "%PDF-1.7\n");
  // The type accepts the extension "qx" or PDF content. The file is named .bin, so the match has
  // to come from sniffing, which mode 1 does not do.
  EXPECT_FALSE(matchesFileType(pdfNamedOtherwise, 77, 1));
  EXPECT_TRUE(matchesFileType(pdfNamedOtherwise, 77, 2));
  NoxFileType any;
  EXPECT_TRUE(any.matches(pdfNamedOtherwise, 0));
}

TEST_F(FileTypeTest, SniffingByNameAndContent) {
  // One row gives the answers with content first and with name first. They differ where both are
  // known but disagree, as for BMP bytes in doc.pdf; where one is unknown, the other decides both
  // columns. The one-byte file "B" is shorter than every signature.
  struct Case {
    const char* name;
    std::string content;
    const char* byContent;
    const char* byName;
  } cases[] = {
      {"scan.JPG", kJpeg, "image/jpeg", "image/jpeg"},
      {"scan.txt", kJpeg, "image/jpeg", "text/plain"},
      {"notes.txt", "hello", "text/plain", "text/plain"},
      {"page.dat", "  %!PS", "application/postscript", "application/postscript"},
      {"doc.pdf", "BMxx", "image/bitmap", "application/pdf"},
      {"plain", "nothing known", "(null)", "(null)"},
      {"tiny", "B", "(null)", "(null)"},
      {"data.XML", "<?xml version=\"1.0\"?>\n<a/>", "text/xml", "text/xml"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.byContent, Sniffed(c.name, c.content, true)) << c.name;
    EXPECT_EQ(c.byName, Sniffed(c.name, c.content, false)) << c.name;
  }
  NoxFileSpec folder = SpecOf(mRoot + "/");
  EXPECT_EQ(nullptr, NoxFileSpecFunctions().sniffMimeType(folder, true));
  NoxFileSpec missing = SpecOf(Native("missing.pdf"));
  EXPECT_EQ(nullptr, NoxFileSpecFunctions().sniffMimeType(missing, false));
  // Both start at 1 so that the zero sum below proves they were overwritten.
  uint32_t type = 1;
  uint32_t creator = 1;
  EXPECT_FALSE(NoxFileSpecFunctions().getTypeAndCreator(missing, type, creator));
  EXPECT_EQ(0u, type + creator);
}

TEST_F(FileTypeTest, XmlIsRefinedByTheDefaultNamespaceOfItsFirstTag) {
  // The rows cover spaces around the equals sign with a namespace in capitals, a tag on the
  // prolog's own line, a prefixed namespace, a prolog and a tag that each span lines, a foreign
  // namespace, and a tag without its end.
  struct Case {
    const char* content;
    const char* mime;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<JDF xmlns = \"HTTP://WWW.CIP4.ORG/JDFSCHEMA_1_1\" Type=\"x\">\n</JDF>\n",
       "application/vnd.cip4-jdf+xml"},
      {"<?xml version=\"1.0\"?><JMF xmlns=\"http://www.CIP4.org/JMFSchema_1_1\"/>", "application/vnd.cip4-jmf+xml"},
      {"<?xml version=\"1.0\"?>\n<JDF xmlns:jdf=\"http://www.CIP4.org/JDFSchema_1_1\">\n</JDF>\n", "text/xml"},
      {"<?xml version=\"1.0\"\n  encoding=\"UTF-8\"?>\n<JDF\n  xmlns=\"http://www.CIP4.org/JDFSchema_1_1\">", "application/vnd.cip4-jdf+xml"},
      {"<?xml version=\"1.0\"?>\n<JDF xmlns=\"http://example.com/other\"/>", "text/xml"},
      {"<?xml version=\"1.0\"?>\n<unfinished", "text/xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.mime, Sniffed("job.xml", c.content, true)) << c.content;
  EXPECT_EQ("application/vnd.cip4-jdf+xml", Sniffed("job.jdf", "anything", false));
  // A first line without end is given up on instead of read whole.
  EXPECT_EQ("text/xml", Sniffed("huge.xml", "<?xml?>" + std::string(200000, 'a'), true));
}
