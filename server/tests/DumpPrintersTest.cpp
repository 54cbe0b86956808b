// The shared printers of the dumps: their words, their labels and the values without a name.
#include <string>

#include <gtest/gtest.h>

#include "base/container/GTable.h"
#include "base/string/GBuffer.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/job/GQXCJobStatus.h"
#include "common/settings/GQXCCleanUpData.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"

namespace {

using namespace GQXCDumpPrinters;

// Runs dump printers one at a time into a fresh memory stream and checks the text that comes out,
// mostly as a whole with its spaces and line feeds. A check passes a lambda to Printed, which
// creates the stream, calls the lambda on it and returns the UTF-8 bytes, so nothing carries over
// from one check to the next. The tests go from single named values over records given as loose
// arguments to the overloads that take the shared data classes. Last comes the job status, whose
// result lines appear for a finished job but not for the other states tried.
template <class Print>
std::string Printed(Print print) {
  GQXCDumpStream out;
  print(out);
  const GBuffer text = out.GetText().ToUTF8();
  // The length is passed along, so a zero byte would not cut the text short, and empty text does
  // not depend on Data().
  return std::string(text.Length() == 0 ? "" : text.Data(), text.Length());
}

TEST(DumpPrinters, NamedValuesAndTheirFallbacks) {
  // The file types are a set of bits: 6 is 2 + 4 and names two kinds, and 15 has all four and
  // prints "all". 31 carries one bit more, so it no longer equals 15 and the four names are listed
  // singly. The other rows sit at the edges of the named values: job status 13 has a name but 14
  // does not, and preflight state 5 has one but 6 does not. Only the hot folder state shows the
  // unknown number itself.
  const struct {
    std::string expected;
    std::string printed;
  } cases[] = {
      {" none", Printed([](GQXCDumpStream& o) { WriteCleanUpFileTypes(o, 0); })},
      {" all", Printed([](GQXCDumpStream& o) { WriteCleanUpFileTypes(o, 15); })},
      {" NonPDF Processed", Printed([](GQXCDumpStream& o) { WriteCleanUpFileTypes(o, 6); })},
      {" NonPDF Original Processed Reports", Printed([](GQXCDumpStream& o) { WriteCleanUpFileTypes(o, 31); })},
      {"Normal", Printed([](GQXCDumpStream& o) { WritePriority(o, 50); })},
      {"unknown priority", Printed([](GQXCDumpStream& o) { WritePriority(o, 25); })},
      {"eStatePending", Printed([](GQXCDumpStream& o) { WriteHotFolderState(o, 4); })},
      {"***Invalid Enum Value: 7", Printed([](GQXCDumpStream& o) { WriteHotFolderState(o, 7); })},
      {"eJobDone", Printed([](GQXCDumpStream& o) { WriteJobStatusName(o, 4); })},
      {"eOther", Printed([](GQXCDumpStream& o) { WriteJobStatusName(o, 3); })},
      {"eOther", Printed([](GQXCDumpStream& o) { WriteJobStatusName(o, 14); })},
      {"eExtractingReport", Printed([](GQXCDumpStream& o) { WriteJobStatusName(o, 13); })},
      {"eNotInitialized", Printed([](GQXCDumpStream& o) { WritePreflightState(o, -1); })},
      {"eTampered", Printed([](GQXCDumpStream& o) { WritePreflightState(o, 5); })},
      {"Unknown enum value", Printed([](GQXCDumpStream& o) { WritePreflightState(o, 6); })},
  };
  for (const auto& each : cases) EXPECT_EQ(each.expected, each.printed);
}

TEST(DumpPrinters, RecordsPrintTheirLabelsAndNoSecret) {
  EXPECT_EQ("\n\t - Name: Hot\n\t - Active: 1\n\t - Priority: High",
            Printed([](GQXCDumpStream& o) { WriteHotFolderSummary(o, GString("Hot"), true, 100); }));
  // This overload is not given a password at all; the one that takes the settings object is
  // checked separately below.
  EXPECT_EQ("\n\t - Server Name: smtp\n\t - Server Port: 25\n\t - User Name: me",
            Printed([](GQXCDumpStream& o) { WriteSmtpSettings(o, GString("smtp"), 25, GString("me")); }));
  // With the flag off the last argument is ignored and "no" is printed; with it on, as in the next
  // check, the number itself appears instead of a "yes".
  EXPECT_EQ("\n\t - Update Notification: 2\n\t - Send Email Update Notification: no",
            Printed([](GQXCDumpStream& o) { WriteAppUpdateSettings(o, 2, false, 3); }));
  EXPECT_EQ("\n\t - Update Notification: 2\n\t - Send Email Update Notification: 3",
            Printed([](GQXCDumpStream& o) { WriteAppUpdateSettings(o, 2, true, 3); }));
  // Flags print as 0 and 1 here, whereas the clean-up rule further down prints them as true and
  // false.
  EXPECT_EQ("\n\t - UID : u\n\t - Path : /in\n\t - Active : 0\n\t - SubFolder Handling : 2\n\t - Prefer OS Calls : 1",
            Printed([](GQXCDumpStream& o) { WriteJobFolder(o, GString("u"), GString("/in"), false, 2, true); }));
  GTable<GString> added;
  added.Append(GString("a.pdf"));
  added.Append(GString("b.pdf"));
  // An empty list keeps its label with nothing behind it; the separator ", " stands only between
  // two names.
  GTable<GString> none;
  EXPECT_EQ("\n\t - UID : u\n\t - New Files : a.pdf, b.pdf\n\t - Deleted Files : ",
            Printed([&](GQXCDumpStream& o) { WriteChangedFolder(o, GString("u"), added, none); }));
  GTable<GBuffer> names;
  names.Append(GBuffer("Engine"));
  names.Append(GBuffer("p1"));
  EXPECT_EQ("\n\tEngine\n\tp1\n", Printed([&](GQXCDumpStream& o) { WriteBufferTable(o, names); }));
}

TEST(DumpPrinters, TheCleanUpRuleOneMemberPerLine) {
  GQXCCleanUpData data;
  data.SetDeleteDaysCheck(true);
  data.SetDeleteDaysValue(30);
  // The checks for size and number stay off, yet their values 10 and 50 must be printed: a value
  // does not depend on its check.
  data.SetDeleteMBValue(10);
  data.SetDeleteNumberValue(50);
  data.SetDeleteFileTypes(15);
  EXPECT_EQ(
      "\n------ GQXCCleanUpData ------- \nmDeleteDaysCheck = true\nmDeleteDaysValue = 30\nmDeleteMBCheck = false\n"
      "mDeleteMBValue = 10\nmDeleteNumberCheck = false\nmDeleteNumberValue = 50\nmDeleteFileTypes = all\n"
      "mDeleteEmptySubFoldersCheck = false\n------ end GQXCCleanUpData ------- \n",
      Printed([&](GQXCDumpStream& o) { WriteCleanUpData(o, data); }));
}

TEST(DumpPrinters, SharedRecordsPrintAsTheirFields) {
  // mActive is not set, so the expected 0 also pins its default. The text is the same as from the
  // overload with loose arguments.
  JobFolderData folder;
  folder.mUID = GString("u");
  folder.mPath = GPathName("/in");
  folder.mSubFolderHandling = 2;
  folder.mPreferOSCalls = true;
  EXPECT_EQ("\n\t - UID : u\n\t - Path : /in\n\t - Active : 0\n\t - SubFolder Handling : 2\n\t - Prefer OS Calls : 1",
            Printed([&](GQXCDumpStream& o) { WriteJobFolder(o, folder); }));
  FileUpdateData updates;
  // The length of 5 counts bytes: M, the two bytes C3 A4 of one character, r and z. They must come
  // out unchanged, which they would not if each byte were taken for a character.
  updates.mUID = GBuffer("M\xC3\xA4rz", 5);
  updates.mNewFiles.Append(GPathName("/in/a b.pdf"));
  // The space in this path is printed as it is, without quotes, so only the ", " separates the
  // entries.
  updates.mNewFiles.Append(GPathName("/in/c.pdf"));
  EXPECT_EQ("\n\t - UID : M\xC3\xA4rz\n\t - New Files : /in/a b.pdf, /in/c.pdf\n\t - Deleted Files : ",
            Printed([&](GQXCDumpStream& o) { WriteChangedFolder(o, updates); }));
  // Two of the four folders are left unset; their lines must still appear, with an empty path.
  GQXCCleanHotFolderData clean;
  clean.mReportFolderParent = GPathName("/rep");
  clean.mProcessedPdfFolderParent = GPathName("/proc");
  EXPECT_EQ(
      "\n\t - Report Folder Path: /rep\n\t - Non PDF Folder Path: \n\t - Original PDF Folder Path: "
      "\n\t - Processed PDF Folder Path: /proc",
      Printed([&](GQXCDumpStream& o) { WriteCleanHotFolderFolders(o, clean); }));
}

TEST(DumpPrinters, AFinishedJobPrintsItsResultBeforeThePageLine) {
  GQXCJobStatus status;
  status.mJobID = 17;
  status.mStatus = GQXCJobStatus::kJobDone;
  status.mPage = 3;
  status.mTotalPages = 10;
  status.mProgress = 0.3;
  GQXCJobStatusInfo& info = status.mStatusInfo;
  // Prints as its number 2, and the progress step below as 7; only the job status and the
  // preflight status are turned into names.
  info.mProcessIsSuccess = GQXCJobStatusInfo::kOn;
  info.mProgressStep = GQXCJobStatusInfo::kExtractLoggingInformation;
  info.mOriginal = GPathName("/hot/Originals/a.pdf");
  info.mResult = GPathName("/hot/Out/a.pdf");
  info.mReportPDF = GPathName("/hot/Reports/a_report.pdf");
  info.mReportXML = GPathName("/hot/Reports/a_report.xml");
  info.mOriginalParent = GPathName("/hot/Originals");
  info.mResultParent = GPathName("/hot/Out");
  info.mReportParent = GPathName("/hot/Reports");
  info.mResultTemp = GPathName("/tmp/q/a.pdf");
  info.mReportPDFTemp = GPathName("/tmp/q/r.pdf");
  info.mNbErrors = 0;
  info.mNbWarnings = 2;
  info.mNbFixes = 1;
  info.mNbFailures = 0;
  info.mNbNonCritFailures = 0;
  // Title and producer are set while author, subject, keywords and creator are not, so the
  // expected text covers both filled and empty lines. The empty ones keep the space behind the
  // colon.
  info.mTitle = GString("Title");
  info.mProducer = GString("qpdf");
  // The two version numbers are joined with a point, so 1 and 7 give 1.7.
  info.mMajorPDFVersion = 1;
  info.mMinorPDFVersion = 7;
  info.mPreflightStatus = GQXCJobStatusInfo::kPreflightOK;
  EXPECT_EQ(
      "GQXCJobStatus: \n"
      "      - JobID  : 17\n"
      "      - Status : eJobDone\n"
      "          - ProcessIsSuccess: 2\n"
      "          - ProgressStep: 7\n"
      "          - Original: /hot/Originals/a.pdf\n"
      "          - Result: /hot/Out/a.pdf\n"
      "          - ReportPDF: /hot/Reports/a_report.pdf\n"
      "          - ReportXML: /hot/Reports/a_report.xml\n"
      "          - Original Parent: /hot/Originals\n"
      "          - Result Parent: /hot/Out\n"
      "          - Report Parent: /hot/Reports\n"
      "          - Result Temp: /tmp/q/a.pdf\n"
      "          - ReportPDF Temp: /tmp/q/r.pdf\n"
      "          - NonPDF: 0\n"
      "          - NbErrors: 0\n"
      "          - NbWarnings: 2\n"
      "          - NbFixes: 1\n"
      "          - NbFailures: 0\n"
      "          - NbNonCritFailures: 0\n"
      "          - Title: Title\n"
      "          - Author: \n"
      "          - Subject: \n"
      "          - Keywords: \n"
      "          - Creator: \n"
      "          - Producer: qpdf\n"
      "          - Version: 1.7\n"
      "          - Preflight status: ePreflightOK\n"
      "      - Page   : 3 of 10 ( 30% )\n",
      Printed([&](GQXCDumpStream& o) { WriteJobStatus(o, status); }));
}

TEST(DumpPrinters, AJobStatusWithoutResultPrintsNameAndPageOnly) {
  // The page numbers are left at their default of -1 and printed as they are. Progress is a
  // fraction shown times 100, without clamping: 0.5 gives 50%, -1.0 gives -100%, and a third gives
  // 33.3333%, rounded to six significant digits.
  const struct {
    int status;
    double progress;
    std::string expected;
  } cases[] = {
      {3, 0.5, "GQXCJobStatus: \n      - JobID  : 0\n      - Status : eOther\n      - Page   : -1 of -1 ( 50% )\n"},
      {7, -1.0,
       "GQXCJobStatus: \n      - JobID  : 0\n      - Status : eProcessingPage\n      - Page   : -1 of -1 ( -100% )\n"},
      {14, 1.0 / 3,
       "GQXCJobStatus: \n      - JobID  : 0\n      - Status : eOther\n      - Page   : -1 of -1 ( 33.3333% )\n"},
  };
  for (const auto& each : cases) {
    GQXCJobStatus status;
    status.mStatus = each.status;
    status.mProgress = each.progress;
    // A result field is filled on purpose: because the whole text is compared, the test fails if
    // any preflight line shows up for these states.
    status.mStatusInfo.mPreflightStatus = GQXCJobStatusInfo::kTampered;
    EXPECT_EQ(each.expected, Printed([&](GQXCDumpStream& o) { WriteJobStatus(o, status); })) << each.status;
  }
}

TEST(DumpPrinters, TheSmtpPasswordIsNeverPrinted) {
  GQXCSmtpSettings settings;
  settings.SetSmtpServerName(GString("mail.example"));
  settings.SetSmtpUserName(GString("admin"));
  settings.SetSmtpPassword(GString("s3cret"));
  const std::string printed = Printed([&](GQXCDumpStream& o) { WriteSmtpSettings(o, settings); });
  // Shows that the settings were printed at all; without it, empty output would pass the password
  // check.
  EXPECT_NE(std::string::npos, printed.find("mail.example"));
  EXPECT_EQ(std::string::npos, printed.find("s3cret"));
}

}  // namespace
