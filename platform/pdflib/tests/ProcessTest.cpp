/*
 * Processes generated PDFs against small rule files and compares the five counts, the saved files,
 * the reports and the progress calls with what the rules should give. Most tests go through one
 * helper that replaces the registered rules, writes the document and runs it; the others register
 * rules themselves, because rules stay registered from one document to the next. The progress
 * tests share file-level globals, which the registered callback fills and reads; a test registers
 * first and sets its abort switch afterwards, since registering resets the switches.
 */
#include "platform/pdflib/CQLText.h"
#include "platform/pdflib/tests/PdfLibFixture.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <vector>

namespace cqltest {
namespace {

class ProcessTest : public PdfLibTest {
 protected:
  // Starts from a clean rule set: both kinds of rules are cleared first, so a table-driven test
  // can call this repeatedly without the previous case's checks adding hits. The rule texts come
  // without their header line, which is added here. An empty text registers no file of that kind.
  // The failures are EXPECTs because ASSERT cannot be used in a function that returns a value.
  Counts ProcessWith(const std::string& profile, const std::string& actions, const PdfSpec& spec, CQL_Handle& doc,
                     CQL_Handle& report) {
    EXPECT_EQ(SetLong(CQL_SETTING_CLEAR_RULES, CQL_CLEAR_PROFILE), CQL_OK);
    EXPECT_EQ(SetLong(CQL_SETTING_CLEAR_RULES, CQL_CLEAR_ACTION_LISTS), CQL_OK);
    if (!profile.empty()) {
      EXPECT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("p.qxprofile", "QXPDF-PROFILE 1\n" + profile)), CQL_OK)
          << LastError();
    }
    if (!actions.empty()) {
      EXPECT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("a.qxactions", "QXPDF-ACTIONS 1\n" + actions)), CQL_OK)
          << LastError();
    }
    // The same file names are rewritten on each call, which is why the looping tests delete their
    // handles before the next case.
    return Run(Pdf("doc.pdf", spec), doc, report);
  }
  // Saves to one fixed name, so a second call replaces the earlier report file; callers keep the
  // returned string instead of reading the file again.
  std::string Xml(CQL_Handle& report) {
    EXPECT_EQ(SaveXml(report, File("report.xml")), CQL_OK) << LastError();
    return ReadFile(File("report.xml"));
  }
};

// Lets a table row describe its document in one expression. The parameter is a plain function
// pointer, so the lambdas passed here cannot capture anything.
PdfSpec Spec(void (*change)(PdfSpec&)) {
  PdfSpec spec;
  change(spec);
  return spec;
}

// Also shows that severity=warning moves the hit from the first count to the second.
TEST_F(ProcessTest, ANewerVersionThanTheProfileAllowsIsOneWarning) {
  PdfSpec spec;
  spec.version = "1.7";
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(ProcessWith("max-version severity=warning version=1.4\n", "", spec, doc, report), (Counts{0, 1, 0, 0, 0}));
}

// Compares the stated version with the features in use. The same bytes are tested under an honest
// 1.5 header and a false 1.4 header, and each must give exactly one error, not one for the header
// plus one for the streams.
TEST_F(ProcessTest, TheVersionCheckCountsStreamsThatReadersOfTheStatedVersionCannotRead) {
  PdfSpec packed;
  packed.version = "1.5";
  packed.objectStreams = true;
  std::string bytes = ReadFile(Pdf("packed.pdf", packed));
  ASSERT_EQ(bytes.compare(0, 8, "%PDF-1.5"), 0);
  // Index 7 is the minor version digit in "%PDF-1.5". Replacing one character by one keeps the
  // file length, so the cross-reference offsets still hold and the header is the sole difference.
  bytes[7] = '4';
  WriteFile(File("mislabelled.pdf"), bytes);
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("p.qxprofile", "QXPDF-PROFILE 1\nmax-version version=1.4\n")),
            CQL_OK);
  const struct {
    const char* file;
    const char* actions;
    int errors;
  } cases[] = {
      {"mislabelled.pdf", "", 1},
      {"packed.pdf", "", 1},  // by its version
      {"plain.pdf", "", 0},
      // Written for PDF 1.4, the document loses the streams.
      {"mislabelled.pdf", "QXPDF-ACTIONS 1\nset-version version=1.4\n", 0},
  };
  // Written before the loop because the table refers to its files by name; the other two already
  // exist at this point.
  Pdf("plain.pdf", PdfSpec());
  for (const auto& c : cases) {
    // Just the action lists are cleared. The profile registered before the loop has to stay for
    // every case, and the action list of the last case must not reach a later one.
    ASSERT_EQ(SetLong(CQL_SETTING_CLEAR_RULES, CQL_CLEAR_ACTION_LISTS), CQL_OK);
    if (*c.actions) {
      ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("a.qxactions", c.actions)), CQL_OK);
    }
    CQL_Handle doc = 0, report = 0;
    // Element 0 of the counts is the errors; the fix made by set-version is deliberately left out
    // of the comparison.
    EXPECT_EQ(Run(File(c.file), doc, report)[0], c.errors) << c.file << " " << c.actions;
    if (*c.actions) {
      ASSERT_EQ(SavePdf(doc, File("out.pdf"), false, false), CQL_OK);
      // A raw byte search is enough: an object stream or cross-reference stream carries its type
      // in its own dictionary, which the PDF format does not allow inside another object stream.
      const std::string out = ReadFile(File("out.pdf"));
      EXPECT_EQ(out.compare(0, 8, "%PDF-1.4"), 0);
      EXPECT_EQ(out.find("/ObjStm"), std::string::npos);
      EXPECT_EQ(out.find("/XRef"), std::string::npos);
    }
    if (std::string(c.file) == "mislabelled.pdf" && !*c.actions) {
      EXPECT_NE(Xml(report).find("PDF 1.4 but uses object streams of PDF 1.5"), std::string::npos) << Xml(report);
    }
  }
}

TEST_F(ProcessTest, AnUnembeddedFontIsOneErrorNamingFontAndPage) {
  PdfSpec spec;
  spec.unembeddedFont = true;
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(ProcessWith("fonts-embedded severity=error\n", "", spec, doc, report), (Counts{1, 0, 0, 0, 0}));
  const std::string xml = Xml(report);
  // The quotation marks around the font name are escaped in the XML text, so the expected string
  // needs the entities. The page number counts from 1.
  EXPECT_NE(xml.find("<Hit severity=\"error\" rule=\"fonts-embedded\" page=\"1\">Font &quot;Helvetica&quot; "
                     "is not embedded.</Hit>"),
            std::string::npos)
      << xml;
}

TEST_F(ProcessTest, FontNamesInLegacyCharacterSetsReachTheXmlReportReadably) {
  PdfSpec spec;
  // "MS Gothic" in Japanese, as Japanese systems write it: Shift-JIS.
  spec.cjkFontName = "\x82l\x82r \x83S\x83V\x83" "b\x83N";
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(ProcessWith("fonts-embedded\n", "", spec, doc, report), (Counts{1, 0, 0, 0, 0}));
  const std::string xml = Xml(report);
  // The expected name is UTF-8, with three bytes for each character that took two in the source;
  // the space stays a single byte.
  EXPECT_NE(xml.find("Font &quot;\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF&quot;"),
            std::string::npos)
      << xml;

  // Without a CMap that names the character set, the bytes that are not UTF-8 are replaced.
  PdfSpec unknown;
  unknown.unembeddedFont = true;
  const std::string path = Pdf("unknown.pdf", unknown);
  std::string bytes = ReadFile(path);
  const size_t at = bytes.find("/Helvetica");
  ASSERT_NE(at, std::string::npos);
  // Old and new text are both 10 bytes long, so no object moves and the file needs no rebuilding.
  // #FE is the PDF name escape for the byte 0xFE.
  bytes.replace(at, 10, "/Helv#FEt\x01");  // a byte that is never UTF-8, and a control character
  WriteFile(path, bytes);
  CQL_Handle doc2 = 0, report2 = 0;
  // Run is called directly, so the fonts-embedded profile registered by ProcessWith above is still
  // in force.
  EXPECT_EQ(Run(path, doc2, report2), (Counts{1, 0, 0, 0, 0}));
  const std::string xml2 = Xml(report2);
  // The invalid byte becomes U+FFFD, while the control character disappears: the closing quote
  // follows the "t" at once.
  EXPECT_NE(xml2.find("Font &quot;Helv\xEF\xBF\xBDt&quot;"), std::string::npos) << xml2;
  for (const std::string& text : {xml, xml2}) {
    EXPECT_TRUE(cql::IsValidUtf8(text));
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative
    // and fail the comparison.
    for (char c : text) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
  }
}

// The table also fixes what counts as one hit. Page-based checks give one per page: two Letter
// pages under an A4 profile give 2 warnings, and an RGB image on two pages gives 2. The page-count
// check gives one per document, however many pages are over the limit. An A4 page in landscape
// passes, so width and height may be swapped. With keys=Title,Author and just the title set, the
// missing author is the one hit.
TEST_F(ProcessTest, EachCheckFindsWhatItLooksFor) {
  const struct {
    const char* name;
    const char* profile;
    PdfSpec spec;
    Counts counts;
  } cases[] = {
      {"embedded font", "fonts-embedded\n", Spec([](PdfSpec& s) { s.embeddedFont = true; }), {0, 0, 0, 0, 0}},
      {"unembedded font in a filled-in field",
       "fonts-embedded\n",
       Spec([](PdfSpec& s) { s.pages = 2, s.fieldFont = "unembedded"; }),
       {2, 0, 0, 0, 0}},
      {"embedded font in a filled-in field",
       "fonts-embedded\n",
       Spec([](PdfSpec& s) { s.fieldFont = "embedded"; }),
       {0, 0, 0, 0, 0}},
      {"too few pages", "page-count min=2 max=4\n", PdfSpec(), {1, 0, 0, 0, 0}},
      {"too many pages", "page-count max=1 severity=warning\n", Spec([](PdfSpec& s) { s.pages = 3; }), {0, 1, 0, 0, 0}},
      {"letter pages under A4",
       "page-size width=210mm height=297mm severity=warning\n",
       Spec([](PdfSpec& s) { s.pages = 2, s.width = 612, s.height = 792; }),
       {0, 2, 0, 0, 0}},
      {"A4 landscape under A4",
       "page-size width=210mm height=297mm\n",
       Spec([](PdfSpec& s) { s.width = 841.89, s.height = 595.28; }),
       {0, 0, 0, 0, 0}},
      {"title missing",
       "info-keys keys=Title,Author severity=noncritical\n",
       Spec([](PdfSpec& s) { s.title = "T"; }),
       {0, 0, 0, 0, 1}},
      {"scripts", "no-javascript\n", Spec([](PdfSpec& s) { s.javascript = true; }), {2, 0, 0, 0, 0}},
      {"no scripts", "no-javascript\n", Spec([](PdfSpec& s) { s.annotations = true; }), {0, 0, 0, 0, 0}},
      {"not linearised", "linearized severity=warning\n", PdfSpec(), {0, 1, 0, 0, 0}},
      {"broken stream",
       "structure severity=failure\n",
       Spec([](PdfSpec& s) { s.brokenStream = true; }),
       {0, 0, 0, 1, 0}},
      {"sound structure", "structure severity=failure\n", Spec([](PdfSpec& s) { s.pages = 3; }), {0, 0, 0, 0, 0}},
      {"RGB content under CMYK and grey", "color-spaces allowed=cmyk,gray\n", PdfSpec(), {1, 0, 0, 0, 0}},
      {"CMYK content", "color-spaces allowed=cmyk,gray\n", Spec([](PdfSpec& s) { s.fill = "0 0 0 1 k"; }), {0, 0, 0, 0, 0}},
      {"ICC-based RGB image on two pages",
       "color-spaces allowed=cmyk,gray severity=warning\n",
       Spec([](PdfSpec& s) { s.pages = 2, s.fill = "0.5 g", s.imageColorSpace = "ICCRGB"; }),
       {0, 2, 0, 0, 0}},
      {"CMYK image",
       "color-spaces allowed=cmyk,gray\n",
       Spec([](PdfSpec& s) { s.fill = "0.5 g", s.imageColorSpace = "DeviceCMYK"; }),
       {0, 0, 0, 0, 0}},
      {"RGB allowed", "color-spaces allowed=rgb,cmyk,gray\n", PdfSpec(), {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    CQL_Handle doc = 0, report = 0;
    // The case name is printed on failure, since all rows share this one line.
    EXPECT_EQ(ProcessWith(c.profile, "", c.spec, doc, report), c.counts) << c.name;
    CQL_DeletePdfHandle(&doc);
    CQL_DeleteReportHandle(&report);
  }
}

// Cases with both files prove the order: after remove-javascript the no-javascript check finds
// nothing, and after remove-info the title is reported missing, giving 1 error beside 1 fix. An
// action that changes nothing is no fix, as when the title already has the requested value. A fix
// is counted per action, not per page: rotating the odd pages of three turns pages 1 and 3 but
// adds 1.
TEST_F(ProcessTest, ActionsRunBeforeChecksAndCountAsFixes) {
  const struct {
    const char* name;
    const char* profile;
    const char* actions;
    PdfSpec spec;
    Counts counts;
  } cases[] = {
      {"set title", "", "set-info key=Title value=\"New title\"\n", PdfSpec(), {0, 0, 1, 0, 0}},
      {"same title",
       "",
       "set-info key=Title value=Same\n",
       Spec([](PdfSpec& s) { s.title = "Same"; }),
       {0, 0, 0, 0, 0}},
      {"remove title",
       "info-keys keys=Title\n",
       "remove-info key=Title\n",
       Spec([](PdfSpec& s) { s.title = "Old"; }),
       {1, 0, 1, 0, 0}},
      {"remove scripts",
       "no-javascript\n",
       "remove-javascript\n",
       Spec([](PdfSpec& s) { s.javascript = true; }),
       {0, 0, 1, 0, 0}},
      {"nothing to remove", "", "remove-javascript\nremove-metadata\nremove-annotations\n", PdfSpec(), {0, 0, 0, 0, 0}},
      {"lower the version",
       "max-version version=1.4\n",
       "set-version version=1.4\n",
       Spec([](PdfSpec& s) { s.version = "1.7"; }),
       {0, 0, 1, 0, 0}},
      {"three actions",
       "",
       "remove-annotations\nremove-metadata\nrotate-pages angle=90 pages=odd\n",
       Spec([](PdfSpec& s) { s.annotations = true, s.metadata = true, s.pages = 3; }),
       {0, 0, 3, 0, 0}},
      {"landscape only", "", "rotate-pages angle=90 pages=landscape\n", PdfSpec(), {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    CQL_Handle doc = 0, report = 0;
    EXPECT_EQ(ProcessWith(c.profile, c.actions, c.spec, doc, report), c.counts) << c.name;
    CQL_DeletePdfHandle(&doc);
    CQL_DeleteReportHandle(&report);
  }
}

// Opens the saved file with qpdf itself, so the result does not depend on the library's own
// reading of what it wrote.
TEST_F(ProcessTest, SavedFilesCarryWhatTheActionsChanged) {
  PdfSpec spec;
  spec.version = "1.7";
  spec.annotations = true;
  spec.metadata = true;
  spec.pages = 2;
  CQL_Handle doc = 0, report = 0;
  // The title literal is split before its last letter because "e" is a hexadecimal digit and would
  // be taken into the \x9F escape. Five actions that each change something make five fixes.
  EXPECT_EQ(ProcessWith("",
                        "set-info key=Title value=\"Gr\xC3\xBC\xC3\x9F"
                        "e\"\nremove-annotations\n"
                        "remove-metadata\nrotate-pages angle=90 pages=even\nset-version version=1.4\n",
                        spec, doc, report),
            (Counts{0, 0, 5, 0, 0}));
  ASSERT_EQ(SavePdf(doc, File("out.pdf"), false, false), CQL_OK) << LastError();
  QPDF pdf;
  pdf.processFile(File("out.pdf").c_str());
  EXPECT_EQ(pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(),
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  EXPECT_EQ(pdf.getPDFVersion(), "1.4");
  EXPECT_FALSE(pdf.getRoot().hasKey("/Metadata"));
  std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_FALSE(pages[0].hasKey("/Annots"));
  // pages[0] is page 1, which pages=even leaves alone; the rotation must show up on pages[1]
  // alone.
  EXPECT_FALSE(pages[0].hasKey("/Rotate"));
  EXPECT_EQ(pages[1].getKey("/Rotate").getIntValue(), 90);
}

TEST_F(ProcessTest, AnActionThatCannotBeAppliedIsANonCriticalFailure) {
  // A script chained behind a plain action is out of the action's reach.
  const std::string path = Pdf("chained.pdf", PdfSpec());
  {
    QPDF pdf;
    pdf.processFile(path.c_str());
    // The catalog opens with a harmless URI action, and the script hangs on its /Next entry. The
    // action reports this as a non-critical failure and counts no fix.
    pdf.getRoot().replaceKey("/OpenAction", QPDFObjectHandle::parse("<< /S /URI /URI (https://example.invalid/) "
                                                                    "/Next << /S /JavaScript /JS (x) >> >>"));
    // A second file name is needed because qpdf may still read objects from the source file while
    // the writer runs.
    const std::string out = File("chained2.pdf");
    QPDFWriter w(pdf, out.c_str());
    w.write();
  }
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("a.qxactions", "QXPDF-ACTIONS 1\nremove-javascript\n")), CQL_OK);
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(Run(File("chained2.pdf"), doc, report), (Counts{0, 0, 0, 0, 1}));
  EXPECT_NE(Xml(report).find("could not be removed completely"), std::string::npos);
}

// The path is registered once and the file behind it changes twice, so each result shows which
// content was in use: version 1.6 breaks the 1.4 limit and then passes the 1.7 one.
TEST_F(ProcessTest, AProfileEditedBetweenDocumentsIsReadAgain) {
  const std::string profile = Rules("p.qxprofile", "QXPDF-PROFILE 1\nmax-version version=1.4\n");
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, profile), CQL_OK);
  PdfSpec spec;
  spec.version = "1.6";
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(Run(Pdf("a.pdf", spec), doc, report), (Counts{1, 0, 0, 0, 0}));
  // The extra line changes the file's size, so the edit can be noticed even if both writes fall
  // into the same timestamp step.
  WriteFile(profile, "QXPDF-PROFILE 1\nmax-version version=1.7\n# longer, so the size changes too\n");
  CQL_Handle doc2 = 0, report2 = 0;
  EXPECT_EQ(Run(Pdf("b.pdf", spec), doc2, report2), (Counts{0, 0, 0, 0, 0}));
  // A profile that went bad stops processing with its code.
  WriteFile(profile, "QXPDF-PROFILE 1\nmax-version\n");
  CQL_Handle report3 = 0;
  EXPECT_EQ(Process(doc2, report3), CQL_ERR_PROFILE_INVALID);
  EXPECT_EQ(report3, 0u);
  EXPECT_NE(LastError().find("line 2"), std::string::npos);
}

// A copy of one callback's values, so the tests do not rely on the record outliving the call.
struct ProgressCall {
  double fraction;
  int32_t kind, page, pages;
};
// The callback receives no user pointer, so the tests exchange data with it through these globals.
// They outlive a single test, and Register resets just the recorded calls and the two abort
// switches; gDocument and gReentrantResults are up to the test that uses them.
std::vector<ProgressCall> gCalls;
int gAbortAtPage = 0;
bool gAbortAtOnce = false;
CQL_Handle* gDocument = nullptr;  // when set, the callback tries to call back into the library
std::vector<CQL_Result> gReentrantResults;

// Records the call first, so an aborting call is in the list too. The return value is 1 to stop
// and 0 to go on; gAbortAtPage at 0 stops at no page.
int32_t RecordProgress(double fraction, const CQL_ProgressRecord* record) {
  gCalls.push_back({fraction, record->kind, record->page, record->pageCount});
  if (gDocument && record->kind == CQL_PROGRESS_PAGE) {
    // The three calls run from inside processing: one that reads, one that would free the document
    // and one that would shut the library down. Clearing gDocument afterwards limits this to the
    // first page call.
    CQL_PageCountParams pages{sizeof(CQL_PageCountParams), gDocument, 0};
    gReentrantResults.push_back(CQL_GetPageCount(&pages));
    gReentrantResults.push_back(CQL_DeletePdfHandle(gDocument));
    gReentrantResults.push_back(CQL_Finalize());
    gDocument = nullptr;
  }
  return gAbortAtOnce || (gAbortAtPage > 0 && record->kind == CQL_PROGRESS_PAGE && record->page == gAbortAtPage);
}

class ProgressTest : public ProcessTest {
 protected:
  // Call this before setting an abort switch, which it would clear. A maximum of 0 does not
  // silence the page calls: the abort test registers 0 and still expects one for page 2.
  void Register(int32_t maximumPageCalls) {
    gCalls.clear();
    gAbortAtPage = 0;
    gAbortAtOnce = false;
    CQL_ProgressRegistration r{sizeof(CQL_ProgressRegistration), RecordProgress, 0.0, 0.005, maximumPageCalls};
    ASSERT_EQ(CQL_RegisterProgressCallback(&r), CQL_OK);
  }
};

// For three pages the sequence is six calls: start at 0.0, pages 1 to 3, the report, and the end
// at exactly 1.0. Opening the intact file adds none.
TEST_F(ProgressTest, ProcessingReportsStartEachPageAndEnd) {
  Register(1000);
  PdfSpec spec;
  spec.pages = 3;
  CQL_Handle doc = 0, report = 0;
  Run(Pdf("a.pdf", spec), doc, report);
  ASSERT_EQ(gCalls.size(), 6u);
  EXPECT_EQ(gCalls[0].kind, CQL_PROGRESS_DOCUMENT);
  EXPECT_EQ(gCalls[0].fraction, 0.0);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(gCalls[i].kind, CQL_PROGRESS_PAGE);
    EXPECT_EQ(gCalls[i].page, i);
    EXPECT_EQ(gCalls[i].pages, 3);
    EXPECT_GT(gCalls[i].fraction, gCalls[i - 1].fraction);
  }
  EXPECT_EQ(gCalls[4].kind, CQL_PROGRESS_REPORT);
  EXPECT_EQ(gCalls[5].kind, CQL_PROGRESS_DOCUMENT);
  EXPECT_EQ(gCalls[5].fraction, 1.0);

  // Many pages are thinned out to the registered number of page calls, the last one kept.
  Register(10);
  spec.pages = 95;
  CQL_Handle doc2 = 0, report2 = 0;
  Run(Pdf("b.pdf", spec), doc2, report2);
  int pageCalls = 0;
  for (const ProgressCall& c : gCalls) pageCalls += c.kind == CQL_PROGRESS_PAGE;
  // The bounds allow one call either way around the registered ten. Keeping every tenth page of
  // 95, for instance, would give pages 10 to 90 and the last one, ten calls.
  EXPECT_LE(pageCalls, 11);
  EXPECT_GE(pageCalls, 9);
  // The last page call is third from the end, followed by the report call and the closing document
  // call.
  EXPECT_EQ(gCalls[gCalls.size() - 3].page, 95);

  ASSERT_EQ(CQL_RemoveProgressCallback(-1), CQL_OK);
  gCalls.clear();
  CQL_Handle report3 = 0;
  ASSERT_EQ(Process(doc2, report3), CQL_OK);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(ProgressTest, ANonZeroAnswerAbortsTheProcessing) {
  Register(0);
  gAbortAtPage = 2;
  PdfSpec spec;
  spec.pages = 4;
  CQL_Handle doc = 0, report = 0;
  ASSERT_EQ(Open(Pdf("a.pdf", spec), doc), CQL_OK);
  EXPECT_EQ(Process(doc, report), CQL_ERR_USER_ABORT);
  EXPECT_EQ(report, 0u);
  // The stop takes effect at once: page 2 is the last call recorded, with no closing call after
  // it.
  EXPECT_EQ(gCalls.back().page, 2);
  EXPECT_EQ(LastError(), "The user aborted the operation.");
  // A null callback is refused and does not act as a way to unregister; that is what the remove
  // function is for.
  CQL_ProgressRegistration none{sizeof(CQL_ProgressRegistration), nullptr, 0.0, 0.005, 1000};
  EXPECT_EQ(CQL_RegisterProgressCallback(&none), CQL_ERR_INVALID_ARGUMENT);
}

TEST_F(ProgressTest, RebuildingADamagedFileReportsProgressAndMayBeStopped) {
  Register(0);
  const std::string small = ReadFile(Pdf("a.pdf", PdfSpec()));
  // An unused 8 MB stream after the header, and no way to the cross-reference: opening reads
  // the whole file to rebuild it.
  const size_t header = small.find('\n') + 1;
  std::string bytes = small.substr(0, header) + "9999 0 obj\n<< /Length 8000000 >>\nstream\n";
  // 80000 lines of 99 characters and a newline make exactly the 8000000 bytes stated as /Length.
  for (int i = 0; i < 80000; ++i) bytes += std::string(99, 'x') + "\n";
  // The copied part ends before the last startxref, and the new one points to offset 1, inside the
  // header, where no cross-reference can be found.
  bytes += "endstream\nendobj\n" + small.substr(header, small.rfind("startxref") - header) + "startxref\n1\n%%EOF\n";
  WriteFile(File("slow.pdf"), bytes);

  CQL_Handle doc = 0;
  ASSERT_EQ(Open(File("slow.pdf"), doc), CQL_OK) << LastError();
  ASSERT_GE(gCalls.size(), 5u);
  for (size_t i = 0; i < gCalls.size(); ++i) {
    EXPECT_EQ(gCalls[i].kind, CQL_PROGRESS_DOCUMENT);
    // Opening does not announce completion, so the fraction has to stay below 1.0 while rising
    // strictly from call to call.
    EXPECT_LT(gCalls[i].fraction, 1.0);
    if (i > 0) {
      EXPECT_GT(gCalls[i].fraction, gCalls[i - 1].fraction);
    }
  }

  gCalls.clear();
  gAbortAtOnce = true;
  CQL_Handle stopped = 0;
  EXPECT_EQ(Open(File("slow.pdf"), stopped), CQL_ERR_USER_ABORT);
  EXPECT_EQ(stopped, 0u);
  // Exactly one call: the first answer already stops the rebuild, and no handle is handed out.
  EXPECT_EQ(gCalls.size(), 1u);

  // An intact file opens without a call.
  gCalls.clear();
  gAbortAtOnce = false;
  CQL_Handle quick = 0;
  EXPECT_EQ(Open(Pdf("b.pdf", PdfSpec()), quick), CQL_OK);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(ProgressTest, TheCallbackMayReadButNotFreeWhatIsBeingProcessed) {
  Register(0);
  CQL_Handle doc = 0, report = 0;
  ASSERT_EQ(Open(Pdf("a.pdf", PdfSpec()), doc), CQL_OK);
  gReentrantResults.clear();
  gDocument = &doc;
  EXPECT_EQ(Process(doc, report), CQL_OK);
  // Reading is allowed, while both freeing calls are refused as busy. Process has returned CQL_OK,
  // so the refused calls did not disturb it, and the same delete succeeds once it is over.
  EXPECT_EQ(gReentrantResults, (std::vector<CQL_Result>{CQL_OK, CQL_ERR_BUSY, CQL_ERR_BUSY}));
  EXPECT_EQ(CQL_DeletePdfHandle(&doc), CQL_OK);
}

}  // namespace
}  // namespace cqltest
