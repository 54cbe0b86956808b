#include "platform/pdflib/tests/PdfLibFixture.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <vector>

namespace cqltest {
namespace {

class ProcessTest : public PdfLibTest {
 protected:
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
    return Run(Pdf("doc.pdf", spec), doc, report);
  }
  std::string Xml(CQL_Handle& report) {
    EXPECT_EQ(SaveXml(report, File("report.xml")), CQL_OK) << LastError();
    return ReadFile(File("report.xml"));
  }
};

PdfSpec Spec(void (*change)(PdfSpec&)) {
  PdfSpec spec;
  change(spec);
  return spec;
}

TEST_F(ProcessTest, ANewerVersionThanTheProfileAllowsIsOneWarning) {
  PdfSpec spec;
  spec.version = "1.7";
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(ProcessWith("max-version severity=warning version=1.4\n", "", spec, doc, report), (Counts{0, 1, 0, 0, 0}));
}

TEST_F(ProcessTest, AnUnembeddedFontIsOneErrorNamingFontAndPage) {
  PdfSpec spec;
  spec.unembeddedFont = true;
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(ProcessWith("fonts-embedded severity=error\n", "", spec, doc, report), (Counts{1, 0, 0, 0, 0}));
  const std::string xml = Xml(report);
  EXPECT_NE(xml.find("<Hit severity=\"error\" rule=\"fonts-embedded\" page=\"1\">Font &quot;Helvetica&quot; "
                     "is not embedded.</Hit>"),
            std::string::npos)
      << xml;
}

TEST_F(ProcessTest, EachCheckFindsWhatItLooksFor) {
  const struct {
    const char* name;
    const char* profile;
    PdfSpec spec;
    Counts counts;
  } cases[] = {
      {"embedded font", "fonts-embedded\n", Spec([](PdfSpec& s) { s.embeddedFont = true; }), {0, 0, 0, 0, 0}},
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
  };
  for (const auto& c : cases) {
    CQL_Handle doc = 0, report = 0;
    EXPECT_EQ(ProcessWith(c.profile, "", c.spec, doc, report), c.counts) << c.name;
    CQL_DeletePdfHandle(&doc);
    CQL_DeleteReportHandle(&report);
  }
}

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

TEST_F(ProcessTest, SavedFilesCarryWhatTheActionsChanged) {
  PdfSpec spec;
  spec.version = "1.7";
  spec.annotations = true;
  spec.metadata = true;
  spec.pages = 2;
  CQL_Handle doc = 0, report = 0;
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
  EXPECT_FALSE(pages[0].hasKey("/Rotate"));
  EXPECT_EQ(pages[1].getKey("/Rotate").getIntValue(), 90);
}

TEST_F(ProcessTest, AnActionThatCannotBeAppliedIsANonCriticalFailure) {
  // A script chained behind a plain action is out of the action's reach.
  const std::string path = Pdf("chained.pdf", PdfSpec());
  {
    QPDF pdf;
    pdf.processFile(path.c_str());
    pdf.getRoot().replaceKey("/OpenAction", QPDFObjectHandle::parse("<< /S /URI /URI (https://example.invalid/) "
                                                                    "/Next << /S /JavaScript /JS (x) >> >>"));
    const std::string out = File("chained2.pdf");
    QPDFWriter w(pdf, out.c_str());
    w.write();
  }
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, Rules("a.qxactions", "QXPDF-ACTIONS 1\nremove-javascript\n")), CQL_OK);
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(Run(File("chained2.pdf"), doc, report), (Counts{0, 0, 0, 0, 1}));
  EXPECT_NE(Xml(report).find("could not be removed completely"), std::string::npos);
}

TEST_F(ProcessTest, AProfileEditedBetweenDocumentsIsReadAgain) {
  const std::string profile = Rules("p.qxprofile", "QXPDF-PROFILE 1\nmax-version version=1.4\n");
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, profile), CQL_OK);
  PdfSpec spec;
  spec.version = "1.6";
  CQL_Handle doc = 0, report = 0;
  EXPECT_EQ(Run(Pdf("a.pdf", spec), doc, report), (Counts{1, 0, 0, 0, 0}));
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

struct ProgressCall {
  double fraction;
  int32_t kind, page, pages;
};
std::vector<ProgressCall> gCalls;
int gAbortAtPage = 0;
CQL_Handle* gDocument = nullptr;  // when set, the callback tries to call back into the library
std::vector<CQL_Result> gReentrantResults;

int32_t RecordProgress(double fraction, const CQL_ProgressRecord* record) {
  gCalls.push_back({fraction, record->kind, record->page, record->pageCount});
  if (gDocument && record->kind == CQL_PROGRESS_PAGE) {
    CQL_PageCountParams pages{sizeof(CQL_PageCountParams), gDocument, 0};
    gReentrantResults.push_back(CQL_GetPageCount(&pages));
    gReentrantResults.push_back(CQL_DeletePdfHandle(gDocument));
    gReentrantResults.push_back(CQL_Finalize());
    gDocument = nullptr;
  }
  return gAbortAtPage > 0 && record->kind == CQL_PROGRESS_PAGE && record->page == gAbortAtPage;
}

class ProgressTest : public ProcessTest {
 protected:
  void Register(int32_t maximumPageCalls) {
    gCalls.clear();
    gAbortAtPage = 0;
    CQL_ProgressRegistration r{sizeof(CQL_ProgressRegistration), RecordProgress, 0.0, 0.005, maximumPageCalls};
    ASSERT_EQ(CQL_RegisterProgressCallback(&r), CQL_OK);
  }
};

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
  EXPECT_LE(pageCalls, 11);
  EXPECT_GE(pageCalls, 9);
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
  EXPECT_EQ(gCalls.back().page, 2);
  EXPECT_EQ(LastError(), "The user aborted the operation.");
  CQL_ProgressRegistration none{sizeof(CQL_ProgressRegistration), nullptr, 0.0, 0.005, 1000};
  EXPECT_EQ(CQL_RegisterProgressCallback(&none), CQL_ERR_INVALID_ARGUMENT);
}

TEST_F(ProgressTest, TheCallbackMayReadButNotFreeWhatIsBeingProcessed) {
  Register(0);
  CQL_Handle doc = 0, report = 0;
  ASSERT_EQ(Open(Pdf("a.pdf", PdfSpec()), doc), CQL_OK);
  gReentrantResults.clear();
  gDocument = &doc;
  EXPECT_EQ(Process(doc, report), CQL_OK);
  EXPECT_EQ(gReentrantResults, (std::vector<CQL_Result>{CQL_OK, CQL_ERR_BUSY, CQL_ERR_BUSY}));
  EXPECT_EQ(CQL_DeletePdfHandle(&doc), CQL_OK);
}

}  // namespace
}  // namespace cqltest
