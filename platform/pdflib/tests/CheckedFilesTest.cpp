// Files the caller has judged: opened only as that very file, never through a link in the last
// step; and saved files checked to open with every page and every stream.
#include "platform/pdflib/tests/PdfLibFixture.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

// Descriptors of this process that lead to the file (by its path, as /proc shows them).
int DescriptorsTo(const std::string& path) {
  int count = 0;
  std::error_code ignored;
  const std::string real = std::filesystem::canonical(path, ignored).string();
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error).string() == real && !error) ++count;
  }
  return count;
}

// Once its handle is deleted the library keeps nothing of a document open: the caller moves the
// original away next, and a long-running caller would otherwise run out of descriptors. Whatever
// was done with the document in between, judged or not, processed, saved and reported or not.
TEST_F(CheckedFilesTest, ADeletedDocumentLeavesNoDescriptorToItsFile) {
  PdfSpec spec;
  spec.pages = 2;
  const std::string path = Pdf("kept.pdf", spec);
  struct stat judged {};
  ASSERT_EQ(0, stat(path.c_str(), &judged));
  for (const bool judge : {true, false}) {
    for (const bool work : {false, true}) {
      SCOPED_TRACE(std::string(judge ? "judged" : "by path") + (work ? ", processed and saved" : ""));
      for (int round = 0; round < 3; ++round) {
        CQL_Handle document = 0;
        ASSERT_EQ(judge ? OpenJudged(path, judged, document) : Open(path, document), CQL_OK) << LastError();
        if (work) {
          CQL_Handle report = 0;
          ASSERT_EQ(Process(document, report), CQL_OK) << LastError();
          ASSERT_EQ(SavePdf(document, File("kept-out.pdf"), round % 2 == 1, false), CQL_OK) << LastError();
          ASSERT_EQ(SaveReport(report, File("kept-report.pdf")), CQL_OK) << LastError();
          ASSERT_EQ(SaveXml(report, File("kept-report.xml")), CQL_OK) << LastError();
          ASSERT_EQ(CQL_DeleteReportHandle(&report), CQL_OK);
        }
        ASSERT_EQ(CQL_DeletePdfHandle(&document), CQL_OK);
        EXPECT_EQ(DescriptorsTo(path), 0);
      }
    }
  }
}

}  // namespace
}  // namespace cqltest
