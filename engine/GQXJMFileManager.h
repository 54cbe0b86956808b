#pragma once

#include "base/path/GPathName.h"
#include "base/string/GString.h"

class GDateTime;
class GQXCJobInfo;
class GQXCJobStatus;
struct PrivateJobInfo;

// Gathers a failed job into a new folder under the quarantine base folder: the input file, the
// job record with the reason in words ("Job.qxj"), the hot folder's resources, the processed
// file (in "Result") and the reports when there are any, and the server's support report
// ("SupportInfo.txt"). Paths the processor reported are moved only from where they belong: its
// results and reports from the job's own folders, waiting files from the server's "MailTemp".
class GQXJMFileManager {
 public:
  // Raises only when the quarantine folder cannot be made (nothing else is then done); true when
  // the job record, the input file and the resources were handled without error. A file larger
  // than the processing size limit is never copied: it is renamed into the quarantine folder, and
  // where that cannot be (another file system) it stays where it is and outLeftInPlace names it.
  static bool QuarantineJob(const PrivateJobInfo& entry, const GQXCJobStatus& status, const GPathName& baseFolder,
                            GPathName& outFolder, bool& outOriginalMoved, GPathName* outLeftInPlace = nullptr);
  // "2024_March_5-09h07m03s" from the value's local date and time.
  static GString FolderName(const GDateTime& moment);
  static GString ReasonText(const GQXCJobStatus& status);
  // The support report, made anew when the cached one is empty or more than an hour from now.
  static const GString& GetSupportText();
  static void ResetSupportText();

  // A path that lies in the server's folder of files waiting for a notification mail.
  static bool IsInMailTemp(const GPathName& path);
};

// Moves the file into the folder under its own name, never over an existing file. A name the
// file system refuses (40004) when longer than 31 characters is copied under a unique
// "ErrorBadFileName_" name and then given its own name. Never raises; false when the file stayed
// where it was (the new path is then empty, unless the fallback made a copy). Without mayCopy the
// file is only renamed: across file systems, or under a refused name, it stays and nothing is
// copied.
bool GQXJMMoveIntoFolder(const GPathName& file, const GPathName& folder, GPathName& outNewPath, bool mayCopy = true);
