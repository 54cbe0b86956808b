// One document through the real PDF library, the way a job goes: configure, open, process, read
// the counts and the information, save, free.
#include <filesystem>
#include <string>

#include "base/container/GTable.h"
#include "common/settings/GQXCUserInformation.h"
#include "processing/library/PdfLibConfiguration.h"
#include "processing/library/PdfLibDocument.h"
#include "processing/testing/LibraryTestSupport.h"

namespace {

using lptest::kA4;
using lptest::kLetter;
using lptest::LibraryTest;
using lptest::Path;

// Gives each test a new configuration that is already the current one, so a test only has to add
// its settings.
class ProcessDocumentTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_EQ(0, PdfLibCreateConfiguration(&mConfiguration));
    ASSERT_NE(0u, mConfiguration);
    // PdfLibProcess takes a document and a report but no configuration, so the settings reach the
    // processing through the current one.
    ASSERT_EQ(0, CQL_SetAsCurrentConfiguration(&mConfiguration));
  }

  // Zero means no configuration; PdfLibCloseConfiguration sets it back to zero.
  CQL_Handle mConfiguration = 0;
};

TEST_F(ProcessDocumentTest, ADocumentProcessesUnderAShippedProfileAndYieldsItsCounts) {
  // The profile has to be in the configuration before PdfLibProcess runs, because the counts
  // checked below depend on its rules.
  ASSERT_EQ(0, PdfLibSetFilePathToSetting(&mConfiguration, CQL_SETTING_ADD_RULES, Path(Profile("Print ready A4"))));
  ASSERT_EQ(0, PdfLibSetLanguage(&mConfiguration, "deDE"));
  GQXCUserInformation user;
  EXPECT_EQ(0, PdfLibSetUserInformation(&mConfiguration, user));
  // The umlaut in the file name tests the path conversion, and the euro sign and emoji in the
  // title test the text conversion in both directions. The two page sizes give the page count of 2
  // and the one warning.
  const std::string file = Pdf("Prüfung.pdf", {kA4, kLetter}, u"Käse \u20AC \U0001F600");

  CQL_Handle document = 0, report = 0;
  ASSERT_EQ(0, PdfLibCreatePdfHandle(Path(file), &document, "Job 7", "a comment"));
  ASSERT_NE(0u, document);
  ASSERT_EQ(0, PdfLibProcess(&document, &report));
  ASSERT_NE(0u, report);

  // The Letter page is the profile's one warning; nothing else is wrong with the document.
  PdfLibReportStats stats;
  ASSERT_EQ(0, PdfLibGetReportStats(&report, stats));
  EXPECT_EQ(0, stats.mErrors);
  EXPECT_EQ(1, stats.mWarnings);
  EXPECT_EQ(0, stats.mFixes);
  EXPECT_EQ(0, stats.mFailures);
  EXPECT_EQ(0, stats.mNonCriticalFailures);

  // Starts at a value no document can have, so that a count that was never written is noticed.
  int32_t pages = -1;
  EXPECT_EQ(0, PdfLibGetPageCount(&document, pages));
  EXPECT_EQ(2, pages);
  PdfLibDocumentInfo info;
  EXPECT_EQ(0, PdfLibGetDocumentInfo(&document, info));
  EXPECT_EQ("Käse \u20AC \U0001F600", Utf8(info.mTitle));
  EXPECT_EQ("lptest", Utf8(info.mProducer));
  EXPECT_EQ("", Utf8(info.mAuthor));
  EXPECT_EQ(1, info.mMajorVersion);
  EXPECT_EQ(4, info.mMinorVersion);

  int32_t state = 0;
  EXPECT_EQ(0, PdfLibGetPreflightStatus(&document, state));
  EXPECT_EQ(CQL_DOCSTATE_NOT_ENSURED, state);

  // The order matters: the links are reset to the path of the saved copy, so this comes after
  // saving the PDF and before the report is written to its own file.
  EXPECT_EQ(0, PdfLibSavePdf(&document, Path(File("Prüfung out.pdf")), true, false));
  EXPECT_EQ(0, PdfLibResetReportLinks(&document, &report, Path(File("Prüfung out.pdf"))));
  EXPECT_EQ(0, PdfLibSaveReport(&report, Path(File("Prüfung out report.pdf"))));
  EXPECT_EQ(0, PdfLibExportXMLReport(&report, Path(File("Prüfung out.xml"))));
  for (const char* name : {"Prüfung out.pdf", "Prüfung out report.pdf", "Prüfung out.xml"})
    EXPECT_TRUE(std::filesystem::is_regular_file(File(name))) << name;

  // Objects are freed in the reverse order of their making: report, document, configuration. Each
  // wrapper also sets the caller's handle to zero, and the wrappers refuse a zero handle, so a
  // freed object cannot be used again through the same variable.
  EXPECT_EQ(0, PdfLibDeleteReportHandle(&report));
  EXPECT_EQ(0, PdfLibDeletePdfHandle(&document));
  EXPECT_EQ(0u, report);
  EXPECT_EQ(0u, document);
  EXPECT_EQ(0, PdfLibCloseConfiguration(&mConfiguration));
  EXPECT_EQ(0u, mConfiguration);
}

TEST_F(ProcessDocumentTest, ATextFileOpensAsNotAPdfAndGetsASingleLineReport) {
  // The name ends in .pdf although the content is plain text, so the result below depends on the
  // content and not on the extension.
  lptest::WriteFile(File("notes.pdf"), "These are notes, not a PDF document.\n");
  CQL_Handle document = 0;
  EXPECT_EQ(CQL_ERR_NOT_PDF, PdfLibCreatePdfHandle(Path(File("notes.pdf")), &document));
  // A failed open leaves the handle at zero, so there is no document to free at the end of this
  // test.
  EXPECT_EQ(0u, document);
  GString description;
  EXPECT_EQ(0, PdfLibGetLastErrorDescription(description));
  EXPECT_FALSE(description.IsEmpty());

  CQL_Handle report = 0;
  // With no document to process, the report is made from the error code and the path alone. The
  // code counts as one failure, and the report is then read, exported and freed like one from
  // PdfLibProcess.
  ASSERT_EQ(0, PdfLibCreateSingleLineReport(CQL_ERR_NOT_PDF, Path(File("notes.pdf")), &report));
  PdfLibReportStats stats;
  ASSERT_EQ(0, PdfLibGetReportStats(&report, stats));
  EXPECT_EQ(1, stats.mFailures);
  EXPECT_EQ(0, PdfLibExportXMLReport(&report, Path(File("notes.xml"))));
  EXPECT_EQ(0, PdfLibDeleteReportHandle(&report));
}

TEST_F(ProcessDocumentTest, ForcedCodesReachTheCallerByTheWrappersRules) {
  const std::string file = Pdf("a.pdf", {kA4});
  CQL_Handle document = 0, report = 0;
  ASSERT_EQ(0, PdfLibCreatePdfHandle(Path(file), &document));

  // A fatal code of the processing comes through unchanged.
  ASSERT_EQ(0, CQL_Test_SetForcedResult("CQL_Process", CQL_ERR_OUT_OF_MEMORY, 1));
  EXPECT_EQ(CQL_ERR_OUT_OF_MEMORY, PdfLibProcess(&document, &report));
  EXPECT_EQ(0u, report);
  PdfLibReportStats stats;
  // The failed processing left the report at zero, so this code comes from the wrapper's own check
  // of the handle and not from the library.
  EXPECT_EQ(CQL_ERR_INVALID_ARGUMENT, PdfLibGetReportStats(&report, stats));

  // No vouched session is a state, not an error; any other error of the session query is passed on.
  int32_t state = 0;
  ASSERT_EQ(0, CQL_Test_SetForcedResult("CQL_Vigilo_GetNumSessions", CQL_ERR_NO_SESSIONS, 1));
  EXPECT_EQ(0, PdfLibGetPreflightStatus(&document, state));
  EXPECT_EQ(CQL_DOCSTATE_NOT_ENSURED, state);
  // Set back to 0 because the query before wrote a state; the check after the failing query can
  // then show that an error leaves the output alone.
  state = 0;
  ASSERT_EQ(0, CQL_Test_SetForcedResult("CQL_Vigilo_GetNumSessions", CQL_ERR_INTERNAL_STATE, 1));
  EXPECT_EQ(CQL_ERR_INTERNAL_STATE, PdfLibGetPreflightStatus(&document, state));
  EXPECT_EQ(0, state);

  // Document information: a failed first call ends it with no texts; a warning of the first call
  // stands when the second succeeds.
  PdfLibDocumentInfo info;
  ASSERT_EQ(0, CQL_Test_SetForcedResult("CQL_GetDocumentInfo", CQL_ERR_INTERNAL, 1));
  EXPECT_EQ(CQL_ERR_INTERNAL, PdfLibGetDocumentInfo(&document, info));
  EXPECT_TRUE(info.mProducer.IsEmpty());
  // The forced failure is used up, so the same query now succeeds and fills the same object.
  EXPECT_EQ(0, PdfLibGetDocumentInfo(&document, info));
  EXPECT_EQ("lptest", Utf8(info.mProducer));

  // User information: the first non-zero code of the eleven calls.
  GQXCUserInformation user;
  CQL_Handle configuration = 0;
  ASSERT_EQ(0, PdfLibCreateConfiguration(&configuration));
  // Only the first of the calls gets the warning and the later ones succeed, so the expected
  // warning shows that a later 0 does not replace an earlier code.
  ASSERT_EQ(0, CQL_Test_SetForcedResult("CQL_SetStringToSetting", CQL_WARN_LANGUAGE, 1));
  EXPECT_EQ(CQL_WARN_LANGUAGE, PdfLibSetUserInformation(&configuration, user));
  // With a count of 0 the error stays in force for every setting call until it is lifted.
  ASSERT_EQ(0, CQL_Test_SetForcedResult("CQL_SetStringToSetting", CQL_ERR_ENCODING, 0));
  EXPECT_EQ(CQL_ERR_ENCODING, PdfLibSetUserInformation(&configuration, user));
  // A null name lifts the forcing; without this line the next call would still get the encoding
  // error.
  CQL_Test_SetForcedResult(nullptr, 0, 0);
  EXPECT_EQ(0, PdfLibSetUserInformation(&configuration, user));
  EXPECT_EQ(0, PdfLibDeletePdfHandle(&document));
}

TEST_F(ProcessDocumentTest, AnUnknownEncodingGivesTheLibrarysCodeAndNoText) {
  CQL_Handle document = 0;
  // The title has only ASCII letters, so that all four known encodings tried further down can
  // carry it.
  ASSERT_EQ(0, PdfLibCreatePdfHandle(Path(Pdf("a.pdf", {kA4}, u"Title")), &document));
  for (int32_t encoding : {CQL_ENC_OTHER, 0, -1, 100005, 2000000000}) {
    // A new object for each encoding, so that no text or version from an earlier round can hide a
    // failure.
    PdfLibDocumentInfo info;
    EXPECT_EQ(CQL_ERR_ENCODING, PdfLibGetDocumentInfo(&document, info, encoding)) << encoding;
    EXPECT_TRUE(info.mTitle.IsEmpty()) << encoding;
    EXPECT_EQ(-1, info.mMajorVersion) << encoding;
  }
  // The description of that failure, asked for in a form the library does not know either.
  GString description;
  // This query fails itself, for the same reason as the one it asks about, and must leave the
  // description empty.
  EXPECT_EQ(CQL_ERR_ENCODING, PdfLibGetLastErrorDescription(description, CQL_ENC_OTHER));
  EXPECT_TRUE(description.IsEmpty());
  for (int32_t encoding : {CQL_ENC_ASCII, CQL_ENC_SYSTEM, CQL_ENC_UTF8, CQL_ENC_UTF16}) {
    PdfLibDocumentInfo info;
    EXPECT_EQ(0, PdfLibGetDocumentInfo(&document, info, encoding)) << encoding;
    EXPECT_EQ("Title", Utf8(info.mTitle)) << encoding;
  }
  EXPECT_EQ(0, PdfLibDeletePdfHandle(&document));
}

TEST_F(ProcessDocumentTest, CheckConfigurationAppendsTheLibrarysCodes) {
  ASSERT_EQ(0, PdfLibSetFilePathToSetting(&mConfiguration, CQL_SETTING_ADD_RULES, Path(Profile("Web ready"))));
  GTable<int32_t> codes;
  // An entry from before the check shows that the wrapper appends to the table and does not clear
  // it: a profile without problems leaves the count at 1.
  codes.Append(17);
  EXPECT_EQ(0, PdfLibCheckConfiguration(&mConfiguration, codes));
  ASSERT_EQ(1, codes.Count());
  EXPECT_EQ(17, codes[0]);

  // A profile that vanished after it was set is one problem.
  const std::string moved = File("moved.qxprofile");
  // Works on a copy, because the file is deleted below and the shipped profile must stay for other
  // tests.
  std::filesystem::copy_file(Profile("Web ready"), moved);
  ASSERT_EQ(0, PdfLibSetFilePathToSetting(&mConfiguration, CQL_SETTING_ADD_RULES, Path(moved)));
  std::filesystem::remove(moved);
  // The result is still 0, as the check itself succeeded; problems are told only through the
  // table, which now holds the old 17 and one new code.
  EXPECT_EQ(0, PdfLibCheckConfiguration(&mConfiguration, codes));
  ASSERT_EQ(2, codes.Count());
  EXPECT_EQ(CQL_ERR_RULES_NOT_FOUND, codes[1]);
}

}  // namespace
