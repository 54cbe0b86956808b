#pragma once

class FileUpdateData;
class GBuffer;
class GQXCCleanHotFolderData;
class GQXCCleanUpData;
class GQXCDumpStream;
class GQXCJobStatus;
class GQXCSmtpSettings;
class GQXCUserInformation;
struct GQXCAppUpdateSettings;
class GString;
class JobFolderData;
template <class T>
class GTable;

// The printers that render the values shared by the processes' dumps, each writing into the
// stream and returning it. The labels are those the support staff read in every dump.
namespace GQXCDumpPrinters {

// Clean-up file types: " none" (0), " all" (15), else " NonPDF" (2), " Original" (8),
// " Processed" (4), " Reports" (1), in this order.
GQXCDumpStream& WriteCleanUpFileTypes(GQXCDumpStream& out, int fileTypes);
// A line end, then the rule's members one per line between "------ GQXCCleanUpData ------- " and
// "------ end GQXCCleanUpData ------- ".
GQXCDumpStream& WriteCleanUpData(GQXCDumpStream& out, const GQXCCleanUpData& data);
GQXCDumpStream& WriteSmtpSettings(GQXCDumpStream& out, const GQXCSmtpSettings& settings);
GQXCDumpStream& WriteAppUpdateSettings(GQXCDumpStream& out, const GQXCAppUpdateSettings& settings);
GQXCDumpStream& WriteUserInformationShort(GQXCDumpStream& out, const GQXCUserInformation& information);
// "Low" (0), "Normal" (50), "High" (100), else "unknown priority".
GQXCDumpStream& WritePriority(GQXCDumpStream& out, int priority);
GQXCDumpStream& WriteHotFolderSummary(GQXCDumpStream& out, const GString& name, bool active, int priority);
// The SMTP settings without the password, which no dump prints.
GQXCDumpStream& WriteSmtpSettings(GQXCDumpStream& out, const GString& serverName, int serverPort,
                                  const GString& userName);
GQXCDumpStream& WriteAppUpdateSettings(GQXCDumpStream& out, int updateNotification, bool sendEmail,
                                       int emailUpdateNotification);
GQXCDumpStream& WriteUserInformationShort(GQXCDumpStream& out, const GString& name, const GString& company,
                                          const GString& email);
GQXCDumpStream& WriteCleanHotFolderFolders(GQXCDumpStream& out, const GString& reportFolder,
                                           const GString& nonPdfFolder, const GString& originalFolder,
                                           const GString& processedFolder);
GQXCDumpStream& WriteCleanHotFolderFolders(GQXCDumpStream& out, const GQXCCleanHotFolderData& data);
GQXCDumpStream& WriteJobFolder(GQXCDumpStream& out, const GString& uid, const GString& path, bool active,
                               int subFolderHandling, bool preferOSCalls);
GQXCDumpStream& WriteJobFolder(GQXCDumpStream& out, const JobFolderData& folder);
GQXCDumpStream& WriteChangedFolder(GQXCDumpStream& out, const GString& uid, const GTable<GString>& newFiles,
                                   const GTable<GString>& deletedFiles);
GQXCDumpStream& WriteChangedFolder(GQXCDumpStream& out, const FileUpdateData& updates);
// Each text after "\n\t", then a line end.
GQXCDumpStream& WriteBufferTable(GQXCDumpStream& out, const GTable<GBuffer>& texts);
// "Address = " and the address in hexadecimal digits, as every dump shows its objects.
GQXCDumpStream& WriteAddress(GQXCDumpStream& out, const void* address);
// "eStateUnknown" (0) to "eStatePending" (4), else "***Invalid Enum Value: " and the number.
GQXCDumpStream& WriteHotFolderState(GQXCDumpStream& out, int state);
// The name of a job status ("eAccepted" ...), "eOther" for a value without one.
GQXCDumpStream& WriteJobStatusName(GQXCDumpStream& out, int status);
// The name of a preflight state ("eNotEnsured" ...), "Unknown enum value" for any other.
GQXCDumpStream& WritePreflightState(GQXCDumpStream& out, int state);
// One item a line: "GQXCJobStatus: ", the id and the status name; for a finished job (JobDone)
// its result, each line indented by ten blanks; last the page line "      - Page   : 3 of 10
// ( 30% )" with the progress in percent.
GQXCDumpStream& WriteJobStatus(GQXCDumpStream& out, const GQXCJobStatus& status);

}  // namespace GQXCDumpPrinters
