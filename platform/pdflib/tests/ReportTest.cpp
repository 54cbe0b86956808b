/*
 * Runs a document, saves its report as XML, as PDF or as both, and searches the results for the
 * expected wording. The XML is read as a plain file, the PDF through the text of its pages, and
 * qpdf is used where a test needs the PDF's objects. Settings that shape the report, such as
 * layout, language and link target, are made before the save they are meant to affect. Several
 * tests use the profiles, action lists and layouts that ship with the library, so editing those
 * resources can change the results here.
 */
#include "platform/pdflib/tests/PdfLibFixture.h"

#include <qpdf/QPDF.hh>

namespace cqltest {
namespace {

class ReportTest : public PdfLibTest {
 protected:
  // A plain substring search; callers stream the whole text into the failure message where it
  // helps.
  bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(ReportTest, BothReportsListTheHitsTheCountsAndTheJob) {
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Resource("PDF Profiles/Maximum PDF 1.4.qxprofile")), CQL_OK);
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Resource("Action Lists/Set title.qxactions")), CQL_OK);
  ASSERT_EQ(SetString(CQL_SETTING_USER_COMPANY, "Example & Sons"), CQL_OK);
  ASSERT_EQ(SetString(CQL_SETTING_SESSION_COMMENT, "Night run"), CQL_OK);
  PdfSpec spec;
  spec.version = "1.7";
  CQL_Handle doc = 0, report = 0;
  // One warning for the version 1.7 above 1.4 and one fix for the title that the action list sets.
  EXPECT_EQ(Run(Pdf("brochure.pdf", spec), doc, report), (Counts{0, 1, 1, 0, 0}));

  ASSERT_EQ(SaveXml(report, File("r.xml")), CQL_OK);
  const std::string xml = ReadFile(File("r.xml"));
  // 38 is the length of the XML declaration, so this also proves that nothing precedes it.
  EXPECT_EQ(xml.compare(0, 38, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0);
  EXPECT_TRUE(Has(xml,
                  "<Summary errors=\"0\" warnings=\"1\" fixes=\"1\" failures=\"0\" "
                  "nonCriticalFailures=\"0\"/>"));
  // Page 0 stands for the document as a whole; the PDF report below prints the same hit as
  // "Document".
  EXPECT_TRUE(Has(xml,
                  "<Hit severity=\"warning\" rule=\"max-version\" page=\"0\">PDF version 1.7 is above "
                  "the maximum of 1.4.</Hit>"))
      << xml;
  EXPECT_TRUE(Has(xml,
                  "<Fix rule=\"set-info\" page=\"0\">Document information &quot;Title&quot; set to "
                  "&quot;Processed by Quarrix Server&quot;.</Fix>"))
      << xml;
  EXPECT_TRUE(Has(xml, "<Profile name=\"Maximum PDF 1.4\""));
  EXPECT_TRUE(Has(xml, "<ActionList name=\"Set title\""));
  // The ampersand is escaped in the XML and appears unchanged in the PDF report, so neither form
  // may leak into the other.
  EXPECT_TRUE(Has(xml, "company=\"Example &amp; Sons\""));
  EXPECT_TRUE(Has(xml, "<SessionComment>Night run</SessionComment>"));

  ASSERT_EQ(SaveReport(report, File("r.pdf")), CQL_OK) << LastError();
  const std::string text = PageTexts(File("r.pdf"));
  EXPECT_TRUE(Has(text, "File: " + File("brochure.pdf"))) << text;
  EXPECT_TRUE(Has(text, "PDF profile: Maximum PDF 1.4"));
  EXPECT_TRUE(Has(text, "Action lists: Set title"));
  EXPECT_TRUE(Has(text, "Warnings: 1"));
  EXPECT_TRUE(Has(text, "Warning - Document: PDF version 1.7 is above the maximum of 1.4."));
  EXPECT_TRUE(Has(text, "Document information \"Title\" set to \"Processed by Quarrix Server\"."));
  EXPECT_TRUE(Has(text, "Company: Example & Sons"));
  EXPECT_TRUE(Has(text, "Session comment: Night run"));
  EXPECT_TRUE(Has(text, "Page 1 of 1"));
  QPDF pdf;
  pdf.processFile(File("r.pdf").c_str());
  EXPECT_EQ(pdf.getTrailer().getKey("/Info").getKey("/Creator").getUTF8Value(), "PdfLibTest (p1)");
}

// The report is built from a path and a result code, with no document opened. The text file is not
// encrypted, yet the second pass reports encryption: the wording follows the code and mode the
// caller passes.
TEST_F(ReportTest, ASingleLineReportStatesWhyAFileWasNotProcessed) {
  WriteFile(File("notes.txt"), "hello");
  for (int32_t mode : {CQL_SINGLE_LINE_DEFAULT, CQL_SINGLE_LINE_ENCRYPTED}) {
    PathArg file(File("notes.txt"));
    CQL_Handle report = 0;
    // CQL_SINGLE_LINE_DEFAULT is 0, so the mode itself selects the code here and the expected text
    // below. The file argument must live until the call returns, as the block refers to its text.
    CQL_SingleLineReportParams p{sizeof(CQL_SingleLineReportParams), mode ? CQL_ERR_ENCRYPTED : CQL_ERR_NOT_PDF,
                                 file.get(), &report, mode};
    ASSERT_EQ(CQL_CreateSingleLineReport(&p), CQL_OK);
    EXPECT_EQ(Stats(report), (Counts{0, 0, 0, 1, 0}));
    ASSERT_EQ(SaveXml(report, File("one.xml")), CQL_OK);
    ASSERT_EQ(SaveReport(report, File("one.pdf")), CQL_OK);
    const std::string xml = ReadFile(File("one.xml"));
    const std::string text = PageTexts(File("one.pdf"));
    if (mode) {
      EXPECT_TRUE(Has(xml, "<Error code=\"3027\" mode=\"3\">Encrypted files are not supported.</Error>")) << xml;
      EXPECT_TRUE(Has(text, "Remove the document's security settings")) << text;
    } else {
      EXPECT_TRUE(Has(xml, "<Error code=\"3017\" mode=\"0\">Document is not a PDF document.</Error>")) << xml;
      EXPECT_TRUE(Has(text, "Error code: 3017")) << text;
    }
  }
}

TEST_F(ReportTest, AMissingOrInvalidLayoutGives3402UntilTheDefaultIsSet) {
  CQL_Handle doc = 0, report = 0;
  Run(Pdf("a.pdf", PdfSpec()), doc, report);
  // Setting an unusable layout gives just a warning, but the setting takes hold: each later save
  // of a PDF report fails until a valid layout replaces it. The report handle survives the
  // failures and is saved again without processing the document anew.
  EXPECT_EQ(SetPath(CQL_SETTING_REPORT_LAYOUT, File("gone.prefs")), CQL_WARN_REPORT_LAYOUT);
  EXPECT_EQ(SaveReport(report, File("r.pdf")), CQL_ERR_REPORT);
  // A failed save must not leave a file behind.
  EXPECT_FALSE(Exists(File("r.pdf")));
  WriteFile(File("odd.prefs"), "Type=ReportLayout\nVersion=1\nName=Odd\nFontSize=huge\n");
  EXPECT_EQ(SetPath(CQL_SETTING_REPORT_LAYOUT, File("odd.prefs")), CQL_WARN_REPORT_LAYOUT);
  EXPECT_EQ(SaveReport(report, File("r.pdf")), CQL_ERR_REPORT);
  EXPECT_NE(LastError().find("FontSize"), std::string::npos) << LastError();
  // The caller's fallback: the shipped default layout.
  EXPECT_EQ(SetPath(CQL_SETTING_REPORT_LAYOUT, Resource("Report Templates/Default/ServerReportDefault.prefs")), CQL_OK);
  EXPECT_EQ(SaveReport(report, File("r.pdf")), CQL_OK);
  // A layout can leave sections out.
  EXPECT_EQ(SetPath(CQL_SETTING_REPORT_LAYOUT, Resource("Report Templates/Summary/SummaryOnly.prefs")), CQL_OK);
  EXPECT_EQ(SaveReport(report, File("summary.pdf")), CQL_OK);
  const std::string text = PageTexts(File("summary.pdf"));
  EXPECT_TRUE(Has(text, "Preflight summary"));
  EXPECT_FALSE(Has(text, "Results"));
}

// Five Letter pages give five page-size warnings. With a limit of 2 the PDF report lists pages 1
// and 2 and then "... 3 more", while the counts still say 5.
TEST_F(ReportTest, TheReportLimitShortensEachRulesListInThePdfReport) {
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Resource("PDF Profiles/Print ready A4.qxprofile")), CQL_OK);
  ASSERT_EQ(SetLong(CQL_SETTING_REPORT_LIMIT, 2), CQL_OK);
  ASSERT_EQ(SetLong(CQL_SETTING_MEASUREMENT_UNIT, 5), CQL_OK);
  PdfSpec spec;
  spec.pages = 5;
  spec.width = 612;
  spec.height = 792;
  spec.title = "Letter";
  spec.fill = "0 0 0 1 k";  // the profile allows CMYK, not RGB
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(Run(Pdf("letter.pdf", spec), doc, report), (Counts{0, 5, 0, 0, 0}));
  ASSERT_EQ(SaveReport(report, File("r.pdf")), CQL_OK);
  const std::string text = PageTexts(File("r.pdf"));
  // 612 by 792 points are 8.5 by 11 inches, which times 25.4 gives 215.9 by 279.4 mm.
  EXPECT_TRUE(Has(text, "Warning - Page 2: Page size 215.9 x 279.4 mm differs from 210.0 x 297.0 mm.")) << text;
  EXPECT_FALSE(Has(text, "Warning - Page 3:"));
  EXPECT_TRUE(Has(text, "... 3 more (page-size)"));
  ASSERT_EQ(SaveXml(report, File("r.xml")), CQL_OK);
  EXPECT_TRUE(Has(ReadFile(File("r.xml")), "page=\"5\""));  // the XML report lists everything
}

TEST_F(ReportTest, LinkedReportsPointAtTheProcessedFile) {
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Resource("PDF Profiles/Fonts embedded.qxprofile")), CQL_OK);
  PdfSpec spec;
  spec.pages = 2;
  spec.unembeddedFont = true;
  CQL_Handle doc = 0, report = 0;
  Run(Pdf("a.pdf", spec), doc, report);
  PathArg target("/srv/out/a.pdf");
  CQL_ReportLinksParams links{sizeof(CQL_ReportLinksParams), &doc, &report, target.get()};
  // Has to come before the report is saved, since the links are written into the PDF. The target
  // is a mere path: the test never creates that file.
  ASSERT_EQ(CQL_ResetReportLinksForReport(&links), CQL_OK);
  ASSERT_EQ(SaveReport(report, File("r.pdf")), CQL_OK);
  QPDF pdf;
  pdf.processFile(File("r.pdf").c_str());
  QPDFObjectHandle first = pdf.getAllPages()[0];
  QPDFObjectHandle annots = first.getKey("/Annots");
  // ASSERT stops the test here, because the loop below makes sense just for an array.
  ASSERT_TRUE(annots.isArray());
  std::vector<int> pages;
  for (auto& a : annots.aitems()) {
    QPDFObjectHandle action = a.getKey("/A");
    EXPECT_EQ(action.getKey("/S").getName(), "/GoToR");
    EXPECT_EQ(action.getKey("/F").getUTF8Value(), "/srv/out/a.pdf");
    // A remote go-to destination names its page by a number counted from 0, so page 2 of the
    // document appears as 1.
    pages.push_back(action.getKey("/D").getArrayItem(0).getIntValueAsInt());
  }
  EXPECT_EQ(pages, (std::vector<int>{0, 0, 1}));  // the file line, then the hits on pages 1 and 2
}

// A one-page document under min=3 supplies the single error that the German count line shows.
TEST_F(ReportTest, TheReportSpeaksTheConfiguredLanguage) {
  ASSERT_EQ(SetString(CQL_SETTING_LANGUAGE, "deDE"), CQL_OK);
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("p.qxprofile", "QXPDF-PROFILE 1\npage-count min=3\n")), CQL_OK);
  CQL_Handle doc = 0, report = 0;
  Run(Pdf("a.pdf", PdfSpec()), doc, report);
  ASSERT_EQ(SaveReport(report, File("r.pdf")), CQL_OK);
  const std::string text = PageTexts(File("r.pdf"));
  EXPECT_TRUE(Has(text, "Preflight-Bericht")) << text;
  EXPECT_TRUE(Has(text, "Fehler: 1"));
  EXPECT_TRUE(Has(text, "Seite 1 von 1"));
  // The page text is compared byte for byte, so the umlaut is the single byte 0xE4 and not its
  // UTF-8 pair.
  EXPECT_TRUE(Has(text, "Ausf\xE4lle: 0"));  // WinAnsi in the page content
}

}  // namespace
}  // namespace cqltest
