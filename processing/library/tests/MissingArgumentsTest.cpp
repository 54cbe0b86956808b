// A missing handle, address or callback is answered by the wrapper itself, before the library is
// called. Every library function is forced to answer 9999 here, so a wrapper that called it would
// give that instead.
#include <functional>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "common/settings/GQXCUserInformation.h"
#include "processing/library/PdfLibConfiguration.h"
#include "processing/library/PdfLibDocument.h"
#include "processing/testing/LibraryTestSupport.h"

namespace {

using lptest::LibraryTest;
using lptest::Path;

int32_t NoCallback(double, const CQL_ProgressRecord*) { return 0; }

// Runs on the library started by the base fixture. A wrapper tested here needs the library
// functions it calls in the list below; otherwise a call that slips through would get the
// library's own answer, which could be the expected code as well.
class MissingArgumentsTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // A count of 0 keeps the forced answer in place for all later calls, where a count of 1 would
    // be used up by the first. The check on the result names the function whose forcing was not
    // accepted.
    for (const char* name : {"CQL_CloseConfiguration",
                             "CQL_SetLongToSetting",
                             "CQL_SetBoolToSetting",
                             "CQL_SetStringToSetting",
                             "CQL_SetFilePathToSetting",
                             "CQL_ConfigureColorManagement",
                             "CQL_CheckConfiguration",
                             "CQL_CreateConfiguration",
                             "CQL_CreatePdfHandle",
                             "CQL_CreateSingleLineReport",
                             "CQL_Process",
                             "CQL_GetReportStatsForReport",
                             "CQL_SavePdf",
                             "CQL_SaveReport",
                             "CQL_ExportXMLReport",
                             "CQL_ResetReportLinksForReport",
                             "CQL_GetPageCount",
                             "CQL_GetDocumentInfo",
                             "CQL_Vigilo_GetNumSessions",
                             "CQL_Vigilo_GetSessionInfo",
                             "CQL_DeletePdfHandle",
                             "CQL_DeleteReportHandle",
                             "CQL_RegisterProgressCallback"})
      ASSERT_EQ(0, CQL_Test_SetForcedResult(name, CQL_ERR_NOT_IMPLEMENTED, 0)) << name;
  }
};

TEST_F(MissingArgumentsTest, ConfigurationWrappersGive2201ForHandleZeroOrNoAddress) {
  // The path need not name an existing file, because the missing handle has to be refused first.
  const GPathName file = Path("/tmp/x.qxprofile");
  GQXCUserInformation user;
  // Each entry takes the handle address as its parameter, so that one loop can try both kinds of
  // missing handle on all the wrappers. The text beside it identifies the wrapper when a check
  // fails.
  const std::vector<std::pair<const char*, std::function<int32_t(CQL_Handle*)>>> calls = {
      {"Close", [](CQL_Handle* h) { return PdfLibCloseConfiguration(h); }},
      {"SetLong", [](CQL_Handle* h) { return PdfLibSetLongToSetting(h, CQL_SETTING_REPORT_LIMIT, 3); }},
      {"SetMeasurementUnit", [](CQL_Handle* h) { return PdfLibSetMeasurementUnit(h, 5); }},
      {"SetBool", [](CQL_Handle* h) { return PdfLibSetBoolToSetting(h, CQL_SETTING_CHANGE_PROFILE, true); }},
      {"SetString", [](CQL_Handle* h) { return PdfLibSetStringToSetting(h, CQL_SETTING_SESSION_COMMENT, "c"); }},
      {"SetLanguage", [](CQL_Handle* h) { return PdfLibSetLanguage(h, "deDE"); }},
      {"SetUserInformation", [&](CQL_Handle* h) { return PdfLibSetUserInformation(h, user); }},
      {"SetFilePath", [&](CQL_Handle* h) { return PdfLibSetFilePathToSetting(h, CQL_SETTING_ADD_RULES, file); }},
      {"ColorManagement", [](CQL_Handle* h) { return PdfLibConfigureColorManagement(h, PdfLibColorSettings()); }},
      {"CheckConfiguration",
       [](CQL_Handle* h) {
         // The table is checked inside the entry because it is gone once the entry returns. A
         // refused check must not append codes.
         GTable<int32_t> codes;
         const int32_t r = PdfLibCheckConfiguration(h, codes);
         EXPECT_EQ(0, codes.Count());
         return r;
       }},
  };
  for (const auto& call : calls) {
    // A new zero handle for each wrapper keeps one call from influencing the next. The first call
    // passes a valid address holding zero, the second no address.
    CQL_Handle none = 0;
    EXPECT_EQ(CQL_ERR_INVALID_ARGUMENT, call.second(&none)) << call.first;
    EXPECT_EQ(CQL_ERR_INVALID_ARGUMENT, call.second(nullptr)) << call.first;
  }
  // Creation normally starts from a handle of zero, as it is the call that fills it, so only a
  // missing address is an error here.
  EXPECT_EQ(CQL_ERR_INVALID_ARGUMENT, PdfLibCreateConfiguration(nullptr));
}

TEST_F(MissingArgumentsTest, DocumentWrappersGive2201WithoutTheirHandlesOrCallback) {
  const GPathName target = Path(File("out.pdf"));
  CQL_Handle none = 0;
  // Any non-zero value will do for a handle that is present: it refers to no object, but the
  // wrapper has to answer before the library could look it up.
  CQL_Handle some = 7;
  int32_t number = 0;
  PdfLibDocumentInfo info;
  // Each entry leaves out one argument and supplies the others, so wrappers with several required
  // arguments appear once for each of them. PdfLibResetReportLinks, for example, has three
  // entries: document, report and path.
  const std::vector<std::pair<const char*, std::function<int32_t()>>> calls = {
      {"CreatePdfHandle without address", [&] { return PdfLibCreatePdfHandle(target, nullptr); }},
      {"CreatePdfHandle with empty path", [&] { return PdfLibCreatePdfHandle(GPathName(), &none); }},
      {"Process without document", [&] { return PdfLibProcess(&none, &some); }},
      {"Process without report address", [&] { return PdfLibProcess(&some, nullptr); }},
      {"SavePdf", [&] { return PdfLibSavePdf(&none, target, true, false); }},
      {"SaveReport", [&] { return PdfLibSaveReport(&none, target); }},
      {"ExportXMLReport", [&] { return PdfLibExportXMLReport(nullptr, target); }},
      {"ResetReportLinks without document", [&] { return PdfLibResetReportLinks(&none, &some, target); }},
      {"ResetReportLinks without report", [&] { return PdfLibResetReportLinks(&some, &none, target); }},
      {"ResetReportLinks without path", [&] { return PdfLibResetReportLinks(&some, &some, GPathName()); }},
      {"GetPageCount", [&] { return PdfLibGetPageCount(&none, number); }},
      {"GetDocumentInfo", [&] { return PdfLibGetDocumentInfo(&none, info); }},
      {"GetNumSessions", [&] { return PdfLibGetNumSessions(nullptr, number); }},
      {"GetSessionInfo", [&] { return PdfLibGetSessionInfo(&none, 0, number); }},
      {"DeletePdfHandle", [&] { return PdfLibDeletePdfHandle(&none); }},
      {"DeleteReportHandle", [&] { return PdfLibDeleteReportHandle(nullptr); }},
      {"RegisterProgressCallback", [&] { return PdfLibRegisterProgressCallback(nullptr, 1000, 0.005, 0.0); }},
  };
  for (const auto& call : calls) EXPECT_EQ(CQL_ERR_INVALID_ARGUMENT, call.second()) << call.first;
  // The page count, session count and session information calls share this output, so one check
  // after the loop covers all three.
  EXPECT_EQ(0, number);
  // The counter-check: with a callback given, the wrapper does go on to the library and returns
  // the forced code. This shows that the forcing works and that the refusals above came from the
  // wrappers.
  EXPECT_EQ(CQL_ERR_NOT_IMPLEMENTED, PdfLibRegisterProgressCallback(&NoCallback, 1000, 0.005, 0.0));
}

TEST_F(MissingArgumentsTest, ReportStatsWithoutReportAreAllMinusOne) {
  CQL_Handle none = 0;
  PdfLibReportStats stats;
  // All five counts start at 5, so the -1 values expected below must have been written by the
  // wrapper and cannot be left over from before.
  stats.mErrors = stats.mWarnings = stats.mFixes = stats.mFailures = stats.mNonCriticalFailures = 5;
  EXPECT_EQ(CQL_ERR_INVALID_ARGUMENT, PdfLibGetReportStats(&none, stats));
  // Comparing the counts as one list shows all five values when the test fails.
  EXPECT_EQ((std::vector<int32_t>{-1, -1, -1, -1, -1}),
            (std::vector<int32_t>{stats.mErrors, stats.mWarnings, stats.mFixes, stats.mFailures,
                                  stats.mNonCriticalFailures}));
}

TEST_F(MissingArgumentsTest, TheTwoThatAnswerZeroWithoutCalling) {
  // Without a report address there is nowhere to put a report, and the wrapper treats that as
  // nothing to do. The library function is forced to fail, so the 0 cannot have come from it.
  EXPECT_EQ(0, PdfLibCreateSingleLineReport(CQL_ERR_NOT_PDF, Path(File("a.txt")), nullptr));
  CQL_Handle none = 0;
  // The start value 42 makes a write visible: without a document the status wrapper answers 0 and
  // leaves the state as it was, so a caller has to set a sensible start value itself.
  int32_t state = 42;
  EXPECT_EQ(0, PdfLibGetPreflightStatus(&none, state));
  EXPECT_EQ(0, PdfLibGetPreflightStatus(nullptr, state));
  EXPECT_EQ(42, state);
}

}  // namespace
