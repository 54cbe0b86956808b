// Files the caller has judged: opened only as that very file, never through a link in the last
// step; and saved files checked to open with every page and every stream.
#include "platform/pdflib/tests/PdfLibFixture.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace cqltest {
namespace {

class CheckedFilesTest : public PdfLibTest {
 protected:
  CQL_Result OpenJudged(const std::string& path, const struct stat& judged, CQL_Handle& document) {
    PathArg file(path);
    CQL_FileIdentity identity{sizeof(CQL_FileIdentity), static_cast<uint64_t>(judged.st_dev),
                              static_cast<uint64_t>(judged.st_ino)};
    CQL_OpenParams p{};
    p.size = sizeof p;
    p.file = file.get();
    p.document = &document;
    p.expectedFile = &identity;
    return CQL_CreatePdfHandle(&p);
  }
  CQL_Result Check(const std::string& path) {
    PathArg file(path);
    CQL_CheckPdfParams p{sizeof(CQL_CheckPdfParams), file.get()};
    return CQL_CheckPdf(&p);
  }
};

TEST_F(CheckedFilesTest, AJudgedFileOpensOnlyAsItselfNeverThroughALinkOrAfterASwap) {
  PdfSpec first;
  first.title = "first";
  const std::string a = Pdf("a.pdf", first);
  PdfSpec second;
  second.title = "second";
  const std::string b = Pdf("b.pdf", second);
  struct stat judged {};
  ASSERT_EQ(0, stat(a.c_str(), &judged));

  CQL_Handle document = 0;
  ASSERT_EQ(OpenJudged(a, judged, document), CQL_OK) << LastError();
  ASSERT_EQ(CQL_DeletePdfHandle(&document), CQL_OK);

  // A link to the very file that was judged is still not followed in the last step.
  const std::string link = File("link.pdf");
  ASSERT_EQ(0, symlink(a.c_str(), link.c_str()));
  EXPECT_EQ(OpenJudged(link, judged, document), CQL_ERR_FILE_READ);
  EXPECT_NE(LastError().find("symbolic link"), std::string::npos) << LastError();
  EXPECT_EQ(document, 0);

  // Another file put under the judged name after the check.
  ASSERT_EQ(0, rename(b.c_str(), a.c_str()));
  EXPECT_EQ(OpenJudged(a, judged, document), CQL_ERR_FILE_READ);
  EXPECT_NE(LastError().find("replaced"), std::string::npos) << LastError();
  EXPECT_EQ(document, 0);

  // Without a judgement the library opens as before, links included.
  EXPECT_EQ(Open(link, document), CQL_OK) << LastError();
  EXPECT_EQ(CQL_DeletePdfHandle(&document), CQL_OK);
}

TEST_F(CheckedFilesTest, ASavedFileWhoseStreamDoesNotDecodeFailsTheCheckAndASoundOnePasses) {
  PdfSpec sound;
  sound.pages = 3;
  PdfSpec broken = sound;
  broken.brokenStream = true;
  for (const bool optimise : {false, true}) {
    SCOPED_TRACE(optimise ? "optimised" : "plain");
    CQL_Handle document = 0;
    ASSERT_EQ(Open(Pdf("sound.pdf", sound), document), CQL_OK);
    ASSERT_EQ(SavePdf(document, File("sound-out.pdf"), optimise, false), CQL_OK);
    CQL_DeletePdfHandle(&document);
    EXPECT_EQ(Check(File("sound-out.pdf")), CQL_OK) << LastError();

    ASSERT_EQ(Open(Pdf("broken.pdf", broken), document), CQL_OK);
    ASSERT_EQ(SavePdf(document, File("broken-out.pdf"), optimise, false), CQL_OK);
    CQL_DeletePdfHandle(&document);
    EXPECT_EQ(Check(File("broken-out.pdf")), CQL_ERR_DAMAGED);
    EXPECT_FALSE(LastError().empty());
  }
  WriteFile(File("cut.pdf"), ReadFile(File("sound-out.pdf")).substr(0, 300));
  EXPECT_EQ(Check(File("cut.pdf")), CQL_ERR_DAMAGED);
  EXPECT_EQ(Check(File("missing.pdf")), CQL_ERR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace cqltest
