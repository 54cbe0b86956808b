/*
 * Pins down how the CQL_ functions answer misuse: calls outside the initialised state, blocks of
 * the wrong size, missing or foreign handles, values out of range, and results forced by a test.
 * The tests lean on a fixture that hands them an initialised library and an open mConfiguration,
 * so a test about initialisation has to finalise first. Values are passed in blocks whose size
 * field must be filled in before the call. A zero handle counts as a missing argument, while a
 * stale handle or one of another kind is an invalid handle.
 */
#include "platform/pdflib/CQLibraryTest.h"
#include "platform/pdflib/tests/PdfLibFixture.h"

#include <cstdlib>

namespace cqltest {
namespace {

// Adds nothing to the fixture; the derived name gives these tests a suite of their own.
class CallContractTest : public PdfLibTest {};

TEST_F(CallContractTest, CallsOnAFinalisedLibraryGiveNotInitialised) {
  ASSERT_EQ(CQL_Finalize(), CQL_OK);
  // Finalising twice is reported, not ignored, so callers have to pair it with initialising.
  EXPECT_EQ(CQL_Finalize(), CQL_ERR_NOT_INITIALISED);
  CQL_Handle h = 0;
  EXPECT_EQ(CQL_CreateConfiguration(&h), CQL_ERR_NOT_INITIALISED);
  EXPECT_EQ(CQL_CollectGarbage(), CQL_ERR_NOT_INITIALISED);
  EXPECT_EQ(SetLong(CQL_SETTING_MEASUREMENT_UNIT, 1), CQL_ERR_NOT_INITIALISED);
  // The message can still be read after finalising and belongs to the SetLong call just above.
  EXPECT_EQ(LastError(), "The library is not initialised.");
  // Information about the library itself needs no initialisation.
  int32_t count = 0;
  EXPECT_EQ(CQL_GetLanguageCount(&count), CQL_OK);
}

TEST_F(CallContractTest, FinalisingForgetsEveryHandle) {
  CQL_Handle doc = 0;
  ASSERT_EQ(Open(Pdf("a.pdf", PdfSpec()), doc), CQL_OK);
  ASSERT_EQ(CQL_Finalize(), CQL_OK);
  CQL_InitParams init{};
  init.size = sizeof init;
  ASSERT_EQ(CQL_Initialize(&init), CQL_OK);
  EXPECT_EQ(CQL_Initialize(&init), CQL_ERR_ALREADY_INITIALISED);
  // The count starts at 7 so that the 0 expected below shows the failing call overwrote it.
  CQL_PageCountParams pages{sizeof(CQL_PageCountParams), &doc, 7};
  EXPECT_EQ(CQL_GetPageCount(&pages), CQL_ERR_INVALID_HANDLE);
  EXPECT_EQ(pages.pageCount, 0);
  // mConfiguration still holds its non-zero number from before finalising, which is why the answer
  // is an invalid handle and not a missing argument.
  EXPECT_EQ(CQL_SetLongToSetting(&mConfiguration, CQL_SETTING_MEASUREMENT_UNIT, 1), CQL_ERR_INVALID_HANDLE);
}

TEST_F(CallContractTest, BlocksOfTheWrongSizeAreRefused) {
  CQL_Handle doc = 0, report = 0;
  ASSERT_EQ(Open(Pdf("a.pdf", PdfSpec()), doc), CQL_OK);
  ASSERT_EQ(Process(doc, report), CQL_OK);
  // Four bytes short, with a valid document handle, so only the size can be the cause of the
  // refusal.
  CQL_PageCountParams pages{sizeof(CQL_PageCountParams) - 4, &doc, 0};
  EXPECT_EQ(CQL_GetPageCount(&pages), CQL_ERR_BLOCK_SIZE);
  CQL_ReportStats stats{};
  stats.size = 28;  // the size of the block where pointers have four bytes
  stats.report = &report;
  EXPECT_EQ(CQL_GetReportStatsForReport(&stats), CQL_ERR_BLOCK_SIZE);
  const std::u16string text = u"x";
  // One byte too many is refused as well: the size has to match exactly and is not just a minimum.
  CQL_StringIn badText{static_cast<int32_t>(sizeof(CQL_StringIn)) + 1, text.c_str(), CQL_ENC_UTF16};
  EXPECT_EQ(CQL_SetStringToSetting(&mConfiguration, CQL_SETTING_SESSION_COMMENT, &badText), CQL_ERR_BLOCK_SIZE);
  CQL_PathIn badPath{12, text.c_str(), CQL_ENC_UTF16, 0, 0};
  EXPECT_EQ(CQL_SetFilePathToSetting(&mConfiguration, CQL_SETTING_REPORT_LAYOUT, &badPath), CQL_ERR_BLOCK_SIZE);
  // With no block there is no size to read, so this is an argument error.
  EXPECT_EQ(CQL_Process(nullptr), CQL_ERR_INVALID_ARGUMENT);
}

TEST_F(CallContractTest, MissingAndForeignHandlesAreRefused) {
  CQL_Handle doc = 0, report = 0, none = 0;
  ASSERT_EQ(Open(Pdf("a.pdf", PdfSpec()), doc), CQL_OK);
  ASSERT_EQ(Process(doc, report), CQL_OK);
  EXPECT_EQ(SetLong(CQL_SETTING_MEASUREMENT_UNIT, 2), CQL_OK);
  EXPECT_EQ(CQL_SetLongToSetting(nullptr, CQL_SETTING_MEASUREMENT_UNIT, 2), CQL_ERR_INVALID_ARGUMENT);
  // A pointer to a zero handle gets the same answer as the null pointer above.
  EXPECT_EQ(CQL_SetLongToSetting(&none, CQL_SETTING_MEASUREMENT_UNIT, 2), CQL_ERR_INVALID_ARGUMENT);
  // A handle of one kind is never taken for another.
  EXPECT_EQ(CQL_SetLongToSetting(&doc, CQL_SETTING_MEASUREMENT_UNIT, 2), CQL_ERR_INVALID_HANDLE);
  // The refused call leaves the report alive; it is deleted successfully further down.
  EXPECT_EQ(CQL_DeletePdfHandle(&report), CQL_ERR_INVALID_HANDLE);
  EXPECT_EQ(CQL_DeleteReportHandle(&none), CQL_ERR_INVALID_ARGUMENT);
  PathArg target("/x");
  // One zero handle is enough for a refusal, even with a valid report beside it.
  CQL_ReportLinksParams links{sizeof(CQL_ReportLinksParams), &none, &report, target.get()};
  EXPECT_EQ(CQL_ResetReportLinksForReport(&links), CQL_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(CQL_DeleteReportHandle(&report), CQL_OK);
  // Deleting zeroes the caller's variable, so deleting through it again would give an invalid
  // argument, as with none above.
  EXPECT_EQ(report, 0u);
  EXPECT_EQ(CQL_DeletePdfHandle(&doc), CQL_OK);
  EXPECT_EQ(doc, 0u);
  EXPECT_EQ(CQL_CloseConfiguration(&mConfiguration), CQL_OK);
  EXPECT_EQ(mConfiguration, 0u);
  EXPECT_EQ(CQL_CollectGarbage(), CQL_OK);
}

TEST_F(CallContractTest, SettingValuesAreChecked) {
  // Rows sit on both sides of a limit where there is one: unit 5 is accepted, 0 and 6 are not. The
  // language setting takes a string, so setting it as a number is answered like the unknown
  // setting 42.
  const struct {
    int32_t setting, value;
    CQL_Result code;
  } cases[] = {
      {CQL_SETTING_MEASUREMENT_UNIT, 0, CQL_ERR_ENUM_VALUE},
      {CQL_SETTING_MEASUREMENT_UNIT, 5, CQL_OK},
      {CQL_SETTING_MEASUREMENT_UNIT, 6, CQL_ERR_ENUM_VALUE},
      {CQL_SETTING_VOUCHED_MODE, CQL_VOUCHED_MAKE, CQL_OK},
      {CQL_SETTING_VOUCHED_MODE, 4000032, CQL_ERR_ENUM_VALUE},
      {CQL_SETTING_ROLLBACK, CQL_ROLLBACK_ALLOWED, CQL_OK},
      {CQL_SETTING_ROLLBACK, 1, CQL_ERR_ENUM_VALUE},
      {CQL_SETTING_CLEAR_RULES, CQL_CLEAR_ACTION_LISTS, CQL_OK},
      {CQL_SETTING_CLEAR_RULES, 1049603, CQL_ERR_ENUM_VALUE},
      {CQL_SETTING_REPORT_LIMIT, -1, CQL_ERR_ENUM_VALUE},
      {CQL_SETTING_LANGUAGE, 1, CQL_ERR_UNKNOWN_SETTING},
      {42, 1, CQL_ERR_UNKNOWN_SETTING},
  };
  // EXPECT lets the loop go on after a mismatch, and the streamed pair tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(SetLong(c.setting, c.value), c.code) << c.setting << " = " << c.value;
  EXPECT_EQ(CQL_SetBoolToSetting(&mConfiguration, CQL_SETTING_CHANGE_PROFILE, 1), CQL_OK);
  // A Boolean of 2 is refused, not read as true.
  EXPECT_EQ(CQL_SetBoolToSetting(&mConfiguration, CQL_SETTING_CHANGE_PROFILE, 2), CQL_ERR_ENUM_VALUE);
  EXPECT_EQ(SetString(CQL_SETTING_LANGUAGE, "deDE"), CQL_OK);
  EXPECT_EQ(SetString(CQL_SETTING_LANGUAGE, "xxXX"), CQL_WARN_LANGUAGE);
  EXPECT_EQ(SetString(CQL_SETTING_USER_MESSAGE, "Hello"), CQL_OK);
  EXPECT_EQ(SetPath(CQL_SETTING_ADD_RULES, ""), CQL_ERR_INVALID_ARGUMENT);
  // A lone surrogate is not a text.
  const char16_t broken[] = {u'a', 0xD800, u'b', 0};
  // 0xD800 opens a surrogate pair and needs a unit from 0xDC00 to 0xDFFF after it; here u'b'
  // (0x0062) follows.
  CQL_StringIn text{sizeof(CQL_StringIn), broken, CQL_ENC_UTF16};
  EXPECT_EQ(CQL_SetStringToSetting(&mConfiguration, CQL_SETTING_USER_NAME, &text), CQL_ERR_ENCODING);
  text.encoding = CQL_ENC_OTHER;
  EXPECT_EQ(CQL_SetStringToSetting(&mConfiguration, CQL_SETTING_USER_NAME, &text), CQL_ERR_ENCODING);
}

TEST_F(CallContractTest, CheckConfigurationListsEveryProblemByTwoCalls) {
  const std::string profile = Rules("p.qxprofile", "QXPDF-PROFILE 1\nstructure\n");
  ASSERT_EQ(SetPath(CQL_SETTING_ADD_RULES, profile), CQL_OK);
  WriteFile(File("bad.prefs"), "Type=ReportLayout\nVersion=1\n");  // no Name
  // The warning does not discard the problem: the check below lists it again.
  EXPECT_EQ(SetPath(CQL_SETTING_REPORT_LAYOUT, File("bad.prefs")), CQL_WARN_REPORT_LAYOUT);
  EXPECT_EQ(SetPath(CQL_SETTING_FONT_FOLDER, File("no-fonts")), CQL_WARN_FONT_FOLDER);
  // The profile existed when it was added, so only the later check can notice that it has gone.
  std::remove(profile.c_str());

  CQL_CheckConfigurationParams check{sizeof(CQL_CheckConfigurationParams), &mConfiguration, 0, nullptr};
  ASSERT_EQ(CQL_CheckConfiguration(&check), CQL_OK);
  // Has to stop the test on a mismatch, because the second call writes into an array of exactly
  // three codes.
  ASSERT_EQ(check.count, 3);
  int32_t codes[3] = {};
  check.codes = codes;
  ASSERT_EQ(CQL_CheckConfiguration(&check), CQL_OK);
  EXPECT_EQ(codes[0], CQL_ERR_RULES_NOT_FOUND);
  EXPECT_EQ(codes[1], CQL_WARN_REPORT_LAYOUT);
  EXPECT_EQ(codes[2], CQL_WARN_FONT_FOLDER);
}

TEST_F(CallContractTest, ATestCanForceAFunctionsResult) {
  CQL_Handle doc = 0, report = 0;
  ASSERT_EQ(Open(Pdf("a.pdf", PdfSpec()), doc), CQL_OK);
  // Zero times means until cleared, hence the two failing calls below.
  ASSERT_EQ(CQL_Test_SetForcedResult("CQL_Process", CQL_ERR_OUT_OF_MEMORY, 0), CQL_OK);
  EXPECT_EQ(Process(doc, report), CQL_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(Process(doc, report), CQL_ERR_OUT_OF_MEMORY);
  EXPECT_EQ(report, 0u);
  EXPECT_NE(LastError().find("CQL_Process"), std::string::npos);
  ASSERT_EQ(CQL_Test_SetForcedResult("CQL_Process", 0, 0), CQL_OK);
  EXPECT_EQ(Process(doc, report), CQL_OK);

  // Limited to one call: r1.pdf gets the forced code and r2.pdf is really saved.
  ASSERT_EQ(CQL_Test_SetForcedResult("CQL_SaveReport", CQL_ERR_REPORT, 1), CQL_OK);
  EXPECT_EQ(SaveReport(report, File("r1.pdf")), CQL_ERR_REPORT);
  EXPECT_EQ(SaveReport(report, File("r2.pdf")), CQL_OK);
  EXPECT_EQ(CQL_Test_SetForcedResult("CQL_Proces", 8888, 0), CQL_ERR_INVALID_ARGUMENT);

  // A process that cannot call the hook sets it through its environment before initialising.
  ASSERT_EQ(CQL_Finalize(), CQL_OK);
  // Must be set before CQL_Initialize, which reads it. The two numbers come back below as
  // CQL_ERR_INTERNAL_STATE and CQL_ERR_INTERNAL.
  setenv("QX_PDFLIB_FORCED_RESULTS", "CQL_CreateConfiguration=8889;CQL_Finalize=8888*1", 1);
  CQL_InitParams init{};
  init.size = sizeof init;
  ASSERT_EQ(CQL_Initialize(&init), CQL_OK);
  // Already read by now; removed so that later initialisations in this process do not pick it up.
  unsetenv("QX_PDFLIB_FORCED_RESULTS");
  CQL_Handle configuration = 0;
  EXPECT_EQ(CQL_CreateConfiguration(&configuration), CQL_ERR_INTERNAL_STATE);
  // The forced call does no work, so the library is still initialised and the next call really
  // finalises it.
  EXPECT_EQ(CQL_Finalize(), CQL_ERR_INTERNAL);
  EXPECT_EQ(CQL_Finalize(), CQL_OK);
}

TEST_F(CallContractTest, AnUnusableTemporaryFolderIsAWarning) {
  ASSERT_EQ(CQL_Finalize(), CQL_OK);
  WriteFile(File("plain"), "x");
  // A regular file stands where the parent folder should be, so no folder can exist at this path.
  PathArg temp(File("plain") + "/sub");
  CQL_InitParams init{};
  init.size = sizeof init;
  init.tempFolder = temp.get();
  EXPECT_EQ(CQL_Initialize(&init), CQL_WARN_TEMP_FOLDER);
  CQL_Handle configuration = 0;
  // The warning still leaves the library initialised and usable.
  EXPECT_EQ(CQL_CreateConfiguration(&configuration), CQL_OK);
}

TEST_F(CallContractTest, LibraryInformationLanguagesAndTemplates) {
  CQL_LibraryInfo info{};
  info.size = sizeof info;
  info.encoding = CQL_ENC_UTF16;
  CQL_LibraryInfoParams params{sizeof(CQL_LibraryInfoParams), &info, 0, 0};
  ASSERT_EQ(CQL_GetLibraryInfo(&params), CQL_OK);
  EXPECT_EQ(info.majorVersion, 1);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(info.applicationName)), u"Quarrix PDF library");
  // params points at info, so changing the encoding here is enough for the next call to return
  // char strings.
  info.encoding = CQL_ENC_UTF8;
  ASSERT_EQ(CQL_GetLibraryInfo(&params), CQL_OK);
  EXPECT_STREQ(static_cast<const char*>(info.productCode), "QXPDF-1");

  int32_t count = 0;
  ASSERT_EQ(CQL_GetLanguageCount(&count), CQL_OK);
  EXPECT_EQ(count, 3);
  // With null buffers the first call only reports lengths; the second fills the buffers. The
  // lengths are in bytes, so the UTF-16 names take half as many units.
  CQL_StringOut codes{sizeof(CQL_StringOut), nullptr, 0};
  CQL_StringOut names{sizeof(CQL_StringOut), nullptr, 0};
  CQL_SupportedLanguages languages{sizeof(CQL_SupportedLanguages), &codes, nullptr, &names};
  ASSERT_EQ(CQL_GetSupportedLanguages(&languages), CQL_OK);
  std::string codeList(static_cast<size_t>(codes.length), '\0');
  std::u16string nameList(static_cast<size_t>(names.length) / 2, u'\0');
  codes.buffer = &codeList[0];
  names.buffer = &nameList[0];
  ASSERT_EQ(CQL_GetSupportedLanguages(&languages), CQL_OK);
  // Entries end in a zero, giving 3 * (4 + 1) = 15. The explicit length keeps the comparison from
  // stopping at the first zero.
  EXPECT_EQ(codeList, std::string("enUS\0deDE\0frFR\0", 15));
  // 8 + 8 + 9 = 25 units including the closing zeros, reported as 50 bytes.
  EXPECT_EQ(nameList, std::u16string(u"English\0Deutsch\0Fran\u00E7ais\0", 25));

  CQL_StringOut name{sizeof(CQL_StringOut), nullptr, 0};
  PathArg shipped(Resource("Report Templates/Default/ServerReportDefault.prefs"));
  CQL_ReportTemplateInfo tmpl{sizeof(CQL_ReportTemplateInfo), CQL_ENC_UTF8, shipped.get(), 0, &name};
  ASSERT_EQ(CQL_GetReportTemplateInfo(&tmpl), CQL_OK);
  EXPECT_EQ(tmpl.valid, 1);
  // Unlike the lists above, this length leaves out a closing zero.
  EXPECT_EQ(name.length, 7);  // "Default"
  PathArg notATemplate(Resource("PDF Profiles/Fonts embedded.qxprofile"));
  tmpl.file = notATemplate.get();
  ASSERT_EQ(CQL_GetReportTemplateInfo(&tmpl), CQL_OK);
  // A file that is no template is an answer, not an error: the call succeeds and resets valid from
  // 1 to 0.
  EXPECT_EQ(tmpl.valid, 0);
}

TEST_F(CallContractTest, CollectionsOfEarlierVersionsHaveNothingToConvert) {
  CQL_ConvertOldDBParams convert{sizeof(CQL_ConvertOldDBParams), CQL_COLLECTION_PROFILES, 0};
  EXPECT_EQ(CQL_ConvertOldCorvaneDB(&convert), CQL_OK);
  convert.kind = 2;
  EXPECT_EQ(CQL_ConvertOldCorvaneDB(&convert), CQL_ERR_ENUM_VALUE);
  CQL_StringOut path{sizeof(CQL_StringOut), nullptr, 0};
  CQL_ConvertedMutatorParams get{sizeof(CQL_ConvertedMutatorParams), CQL_COLLECTION_ACTION_LISTS, 12, CQL_ENC_UTF8,
                                 &path};
  // The null buffer asks only for a length, and even that fails when there is no converted entry.
  EXPECT_EQ(CQL_GetConvertedMutatorFromOldCorvaneDB(&get), CQL_ERR_RULES_NOT_FOUND);
}

}  // namespace
}  // namespace cqltest
