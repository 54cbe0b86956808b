/*
 * Formats settings, hot folder data and job states as labelled text for the dumps. Each public
 * writer appends to the stream it is given and returns that same stream, so calls can be chained.
 * Overloads that take a whole data object only pick out its fields and pass them to the overload
 * with plain values, which alone holds the layout. Small writers turn numeric codes into names,
 * and the larger ones call them in the middle of a line. No state is kept between calls.
 */
#include "server/GQXCDumpPrinters.h"

#include <cstdint>
#include <cstdio>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/FileUpdateData.h"
#include "common/hotfolder/GQXCCleanHotFolderData.h"
#include "common/hotfolder/JobFolderData.h"
#include "common/job/GQXCJobStatus.h"
#include "common/settings/GQXCAppUpdateSettings.h"
#include "common/settings/GQXCCleanUpData.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "common/settings/GQXCUserInformation.h"
#include "server/GQXCDumpStream.h"

namespace GQXCDumpPrinters {

namespace {

// Puts the separator before each text except the first, so "a" and "b" give "a, b" with no
// trailing comma, and an empty table writes nothing.
GQXCDumpStream& WriteList(GQXCDumpStream& out, const GTable<GString>& texts) {
  for (int i = 0; i < texts.Count(); ++i) out << (i == 0 ? "" : ", ") << texts[i];
  return out;
}

// Paths print as they are held (the native form here); an empty one stays empty, where its
// native form would be ".".
void PathTexts(const GTable<GPathName>& paths, GTable<GString>& texts) {
  // Appends without clearing the target, so the caller passes a fresh table; the order of the
  // paths is kept.
  for (const GPathName& path : paths) texts.Append(path.GetInternalString());
}

}  // namespace

// Reads fileTypes as a set of four bits and writes one word for each bit set, in a fixed order
// that is not the bit order. For example, 5 is 4 + 1 and gives " Processed Reports". Each word
// brings its own leading space, so the caller's label ends without one.
GQXCDumpStream& WriteCleanUpFileTypes(GQXCDumpStream& out, int fileTypes) {
  if (fileTypes == 0) return out << " none";
  // 15 is 1 + 2 + 4 + 8, all four bits at once. The comparison is exact: 31 also has the four bits
  // set but lists the four words instead.
  if (fileTypes == 15) return out << " all";
  if (fileTypes & 2) out << " NonPDF";
  if (fileTypes & 8) out << " Original";
  if (fileTypes & 4) out << " Processed";
  if (fileTypes & 1) out << " Reports";
  return out;
}

// Writes a block framed by its own start and end lines and closed with a line end, unlike the
// indented writers below, which leave their last line open.
GQXCDumpStream& WriteCleanUpData(GQXCDumpStream& out, const GQXCCleanUpData& data) {
  // Spells the flags out as words, so the text here does not depend on how the stream prints a
  // bool.
  auto flag = [](bool value) { return value ? "true" : "false"; };
  out << "\n------ GQXCCleanUpData ------- \n"
      << "mDeleteDaysCheck = " << flag(data.GetDeleteDaysCheck()) << "\n"
      << "mDeleteDaysValue = " << data.GetDeleteDaysValue() << "\n"
      << "mDeleteMBCheck = " << flag(data.GetDeleteMBCheck()) << "\n"
      << "mDeleteMBValue = " << data.GetDeleteMBValue() << "\n"
      << "mDeleteNumberCheck = " << flag(data.GetDeleteNumberCheck()) << "\n"
      << "mDeleteNumberValue = " << data.GetDeleteNumberValue() << "\n"
      << "mDeleteFileTypes =";
  // Continues the line begun by "mDeleteFileTypes ="; the line end follows in the next statement.
  WriteCleanUpFileTypes(out, data.GetDeleteFileTypes());
  return out << "\nmDeleteEmptySubFoldersCheck = " << flag(data.GetDeleteEmptySubfoldersCheck()) << "\n"
             << "------ end GQXCCleanUpData ------- \n";
}

// Passes on the server name, port and user name only; no other SMTP setting reaches the dump from
// here.
GQXCDumpStream& WriteSmtpSettings(GQXCDumpStream& out, const GQXCSmtpSettings& settings) {
  return WriteSmtpSettings(out, settings.GetSmtpServerName(), settings.GetSmtpServerPort(),
                           settings.GetSmtpUserName());
}

GQXCDumpStream& WriteAppUpdateSettings(GQXCDumpStream& out, const GQXCAppUpdateSettings& settings) {
  return WriteAppUpdateSettings(out, settings.mApplicationUpdateNotification, settings.mSendEmailChecked,
                                settings.mSendEmailUpdateNotification);
}

GQXCDumpStream& WriteUserInformationShort(GQXCDumpStream& out, const GQXCUserInformation& information) {
  return WriteUserInformationShort(out, information.GetUserInfoName(), information.GetUserInfoCompany(),
                                   information.GetUserInfoEmail());
}

// Only the exact values 0, 50 and 100 have names; a value between them, such as 51, prints as
// "unknown priority" and is not rounded to a neighbour.
GQXCDumpStream& WritePriority(GQXCDumpStream& out, int priority) {
  switch (priority) {
    case 0:
      return out << "Low";
    case 50:
      return out << "Normal";
    case 100:
      return out << "High";
    default:
      return out << "unknown priority";
  }
}

// Each entry starts with its own line break and tab and the last one is left open, so whatever is
// written next must begin with a line break. The other writers with "\n\t - " entries work the
// same way.
GQXCDumpStream& WriteHotFolderSummary(GQXCDumpStream& out, const GString& name, bool active, int priority) {
  out << "\n\t - Name: " << name << "\n\t - Active: " << active << "\n\t - Priority: ";
  return WritePriority(out, priority);
}

GQXCDumpStream& WriteSmtpSettings(GQXCDumpStream& out, const GString& serverName, int serverPort,
                                  const GString& userName) {
  return out << "\n\t - Server Name: " << serverName << "\n\t - Server Port: " << serverPort
             << "\n\t - User Name: " << userName;
}

GQXCDumpStream& WriteAppUpdateSettings(GQXCDumpStream& out, int updateNotification, bool sendEmail,
                                       int emailUpdateNotification) {
  out << "\n\t - Update Notification: " << updateNotification << "\n\t - Send Email Update Notification: ";
  // The notification number is printed only when the e-mail is switched on; otherwise "no" takes
  // its place, so a stored number does not show up for a disabled setting.
  if (sendEmail) return out << emailUpdateNotification;
  return out << "no";
}

GQXCDumpStream& WriteUserInformationShort(GQXCDumpStream& out, const GString& name, const GString& company,
                                          const GString& email) {
  return out << "\n\t - Name   : " << name << "\n\t - Company: " << company << "\n\t - E-mail : " << email;
}

// The four folders share one type, so the compiler cannot catch swapped arguments: the order is
// report, non-PDF, original, processed, as the overload below passes them.
GQXCDumpStream& WriteCleanHotFolderFolders(GQXCDumpStream& out, const GString& reportFolder,
                                           const GString& nonPdfFolder, const GString& originalFolder,
                                           const GString& processedFolder) {
  return out << "\n\t - Report Folder Path: " << reportFolder << "\n\t - Non PDF Folder Path: " << nonPdfFolder
             << "\n\t - Original PDF Folder Path: " << originalFolder
             << "\n\t - Processed PDF Folder Path: " << processedFolder;
}

GQXCDumpStream& WriteCleanHotFolderFolders(GQXCDumpStream& out, const GQXCCleanHotFolderData& data) {
  return WriteCleanHotFolderFolders(
      out, data.mReportFolderParent.GetInternalString(), data.mNonPdfFolderParent.GetInternalString(),
      data.mOriginalPdfFolderParent.GetInternalString(), data.mProcessedPdfFolderParent.GetInternalString());
}

GQXCDumpStream& WriteJobFolder(GQXCDumpStream& out, const GString& uid, const GString& path, bool active,
                               int subFolderHandling, bool preferOSCalls) {
  return out << "\n\t - UID : " << uid << "\n\t - Path : " << path << "\n\t - Active : " << active
             << "\n\t - SubFolder Handling : " << subFolderHandling << "\n\t - Prefer OS Calls : " << preferOSCalls;
}

// The path goes out in its internal string form, like the other paths printed here.
GQXCDumpStream& WriteJobFolder(GQXCDumpStream& out, const JobFolderData& folder) {
  return WriteJobFolder(out, folder.mUID, folder.mPath.GetInternalString(), folder.mActive, folder.mSubFolderHandling,
                        folder.mPreferOSCalls);
}

// Both labels are written even when their table is empty, which leaves nothing after the colon.
GQXCDumpStream& WriteChangedFolder(GQXCDumpStream& out, const GString& uid, const GTable<GString>& newFiles,
                                   const GTable<GString>& deletedFiles) {
  out << "\n\t - UID : " << uid << "\n\t - New Files : ";
  WriteList(out, newFiles);
  out << "\n\t - Deleted Files : ";
  return WriteList(out, deletedFiles);
}

// Converts the two path tables to texts first, because the overload above takes strings only.
GQXCDumpStream& WriteChangedFolder(GQXCDumpStream& out, const FileUpdateData& updates) {
  GTable<GString> newFiles;
  GTable<GString> deletedFiles;
  PathTexts(updates.mNewFiles, newFiles);
  PathTexts(updates.mDeletedFiles, deletedFiles);
  // The UID is held as bytes and is decoded as UTF-8 over its stated length.
  return WriteChangedFolder(out, GString::FromUTF8(updates.mUID.Data(), updates.mUID.Length()), newFiles, deletedFiles);
}

// Decodes each buffer as ASCII and gives it an indented line of its own. The closing line break is
// written even for an empty table, which then yields just that.
GQXCDumpStream& WriteBufferTable(GQXCDumpStream& out, const GTable<GBuffer>& texts) {
  for (const GBuffer& text : texts) out << "\n\t" << GString(text, GEncoding::GetASCII());
  return out << "\n";
}

// Prints the pointer as upper-case hexadecimal without a "0x" prefix or padding, so an address of
// 0x1a2b reads "Address = 1A2B". A 64-bit value needs at most 16 digits, which fits the buffer
// with its terminator.
GQXCDumpStream& WriteAddress(GQXCDumpStream& out, const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
  return out << "Address = " << text;
}

// The state is the index into the names, so their order and the upper bound of 4 must change
// together with the enum. A value outside the range is printed as a number: 7 gives "***Invalid
// Enum Value: 7".
GQXCDumpStream& WriteHotFolderState(GQXCDumpStream& out, int state) {
  static const char* const kNames[] = {"eStateUnknown", "eStateOK", "eStateError", "eStateWarning", "eStatePending"};
  if (state >= 0 && state <= 4) return out << kNames[state];
  return out << "***Invalid Enum Value: " << state;
}

// The status is the index into the table: 4 gives "eJobDone" and 13, the last entry,
// "eExtractingReport". The null entries at 0 and 3 keep the later names at their own numbers;
// removing one would shift every name after it.
GQXCDumpStream& WriteJobStatusName(GQXCDumpStream& out, int status) {
  static const char* const kNames[] = {nullptr,
                                       "eAccepted",
                                       "eRejected",
                                       nullptr,
                                       "eJobDone",
                                       "eLibraryInitialising",
                                       "eProcessingDoc",
                                       "eProcessingPage",
                                       "eLibraryIdle",
                                       "eSavingPdfDocument",
                                       "eProcessingReport",
                                       "eSavingPdfReport",
                                       "eSavingXMLReport",
                                       "eExtractingReport"};
  const int count = static_cast<int>(sizeof kNames / sizeof kNames[0]);
  // Tests the range before reading the table and skips null entries, so a gap such as 3 and a
  // number past the end such as 14 both fall through to "eOther".
  if (status >= 0 && status < count && kNames[status] != nullptr) return out << kNames[status];
  return out << "eOther";
}

GQXCDumpStream& WritePreflightState(GQXCDumpStream& out, int state) {
  static const char* const kNames[] = {"eNotEnsured",   "eNotPreflighted",  "ePreflightErrors",
                                       "ePreflightOK",  "eEditedUnensured", "eTampered"};
  // -1 is a named state but cannot index the table, so it is handled before the range check.
  if (state == -1) return out << "eNotInitialized";
  if (state >= 0 && state <= 5) return out << kNames[state];
  return out << "Unknown enum value";
}

// Writes the job's ID and status name, then the result details for a finished job only, and the
// page line in either case. The progress is held as a fraction and scaled by 100 for printing:
// 0.375 shows as "37.5%".
GQXCDumpStream& WriteJobStatus(GQXCDumpStream& out, const GQXCJobStatus& status) {
  out << "GQXCJobStatus: \n"
      << "      - JobID  : " << status.mJobID << "\n"
      << "      - Status : ";
  WriteJobStatusName(out, status.mStatus);
  out << "\n";
  // The paths, counts and document properties in the status info are printed for this one status;
  // for others the block is left out entirely.
  if (status.mStatus == GQXCJobStatus::kJobDone) {
    const GQXCJobStatusInfo& info = status.mStatusInfo;
    // Ten spaces set the details deeper than the six-space entries around them, so they read as
    // part of the status.
    const char* const indent = "          ";
    out << indent << "- ProcessIsSuccess: " << info.mProcessIsSuccess << "\n"
        << indent << "- ProgressStep: " << info.mProgressStep << "\n"
        << indent << "- Original: " << info.mOriginal.GetInternalString() << "\n"
        << indent << "- Result: " << info.mResult.GetInternalString() << "\n"
        << indent << "- ReportPDF: " << info.mReportPDF.GetInternalString() << "\n"
        << indent << "- ReportXML: " << info.mReportXML.GetInternalString() << "\n"
        << indent << "- Original Parent: " << info.mOriginalParent.GetInternalString() << "\n"
        << indent << "- Result Parent: " << info.mResultParent.GetInternalString() << "\n"
        << indent << "- Report Parent: " << info.mReportParent.GetInternalString() << "\n"
        << indent << "- Result Temp: " << info.mResultTemp.GetInternalString() << "\n"
        << indent << "- ReportPDF Temp: " << info.mReportPDFTemp.GetInternalString() << "\n"
        << indent << "- NonPDF: " << info.mNonPDF << "\n"
        << indent << "- NbErrors: " << info.mNbErrors << "\n"
        << indent << "- NbWarnings: " << info.mNbWarnings << "\n"
        << indent << "- NbFixes: " << info.mNbFixes << "\n"
        << indent << "- NbFailures: " << info.mNbFailures << "\n"
        << indent << "- NbNonCritFailures: " << info.mNbNonCritFailures << "\n"
        << indent << "- Title: " << info.mTitle << "\n"
        << indent << "- Author: " << info.mAuthor << "\n"
        << indent << "- Subject: " << info.mSubject << "\n"
        << indent << "- Keywords: " << info.mKeywords << "\n"
        << indent << "- Creator: " << info.mCreator << "\n"
        << indent << "- Producer: " << info.mProducer << "\n"
        << indent << "- Version: " << info.mMajorPDFVersion << "." << info.mMinorPDFVersion << "\n"
        << indent << "- Preflight status: ";
    // Finishes the "Preflight status" line left open above, with a name instead of the raw number.
    WritePreflightState(out, info.mPreflightStatus);
    out << "\n";
  }
  // As a stream prints a double: at most six significant digits, no trailing zeros.
  return out << "      - Page   : " << status.mPage << " of " << status.mTotalPages << " ( "
             << GString(status.mProgress * 100.0, GBuffer("%g")) << "% )\n";
}

}  // namespace GQXCDumpPrinters
