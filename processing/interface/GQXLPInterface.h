#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "platform/pdflib/CQLibrary.h"
#include "processing/job/GQXLPJob.h"
#include "processing/names/GQXLPVariableMgr.h"

class GFolderBelow;
class GQXCJobStatusInfo;
class GQXLPConfigurationCalls;
class GQXLPException;

// The one object through which a process drives the PDF library for one job at a time: the
// library's start, end and recovery after fatal codes, the configuration (sent only where a job
// differs from the last one configured), the running job's document and report, and where its
// results go. Everything runs on the process's main thread; the served operations of the
// processor read only the status members, which are atomic.
class GQXLPInterface {
 public:
  // The library is not initialised.
  static constexpr int32_t kNotInitialised = 2002;
  // The report template the library falls back on when a layout cannot make a report.
  static GPathName DefaultReportTemplatePath();

  GQXLPInterface(const GString& processorID, const GPathName& resourcePath, bool validityChecker);
  GQXLPInterface(const GQXLPInterface&) = delete;
  GQXLPInterface& operator=(const GQXLPInterface&) = delete;
  virtual ~GQXLPInterface();

  // Starts the library with the temporary folder (the library's own is the processor id below
  // it) unless it runs already with the same folders. The library's code.
  int32_t InitialiseProcessor(const GPathName& tempFolder, const GPathName& ipWorksFolder);
  // Raises GQXLPException for 8888; the library is left as it was then.
  int32_t FinaliseProcessor();
  int32_t InitialiseLibrary();
  int32_t CloseDocumentHandles(bool withConfiguration);

  // Runs one job end to end: 2 Rejected (not initialised, busy, or a validity checker), 3 Crashed
  // (a fatal code), 4 JobDone (also for a job that failed; the status info tells).
  int32_t ProcessJob(const GQXLPJob& job, GQXCJobStatusInfo& statusInfo);
  // Fills the job's error and warning lists; false when the library is not initialised or busy.
  bool ValidateConfiguration(GQXLPJob& job);

  // Library code handling: CheckLibraryResult raises GQXLPException for a code above 2000;
  // HandleLibraryError applies the fatal-code policy and answers whether the code was fatal.
  void CheckLibraryResult(int32_t code);
  void CollectConfigurationResult(int32_t code);
  bool HandleLibraryError(int32_t jobID, const GQXLPException& exception);

  using ResultHandler = void (GQXLPInterface::*)(int32_t code);
  // Sends what the job's settings change against the last configured job.
  void SetConfiguration(const GQXLPJob& job, ResultHandler handler);
  void CopyOriginalToLocalDisk();
  int32_t ProcessDocument();
  void SaveResults(const GQXLPJob& job, int32_t code, GQXCJobStatusInfo& statusInfo);

  // The preflight state of the status info for a library document state; -1 for an unknown one.
  int32_t TranslateDocumentState(int32_t state);

  // Idle, NotInitialised or Processing.
  int32_t GetProcessorStatus() const;
  bool IsValidityChecker() const { return mValidityChecker; }
  bool IsBusy() const { return mBusy; }
  void SetBusy(bool busy) { mBusy = busy; }
  void SetSuicide(bool suicide) { mSuicide = suicide; }
  bool GetSuicide() const { return mSuicide; }

  const GString& GetProcessorID() const { return mProcessorID; }
  int32_t GetInitialiseError() const { return mInitialiseError; }
  const GPathName& GetResourcePath() const { return mResourcePath; }
  const GPathName& GetTempPath() const { return mTempPath; }
  const GPathName& GetIPWorksFolderPath() const { return mIPWorksFolderPath; }
  CQL_Handle GetConfiguration() const { return mConfiguration; }
  CQL_Handle GetDocument() const { return mDocument; }
  CQL_Handle GetReport() const { return mReport; }
  int32_t GetJobID() const { return mJobID; }
  const GQXLPJob& GetCurrentJob() const { return mJobCurrentJob; }

  // Takes the calls object; null puts the library's wrappers back.
  void SetConfigurationCalls(GQXLPConfigurationCalls* calls);

 private:
  int32_t SendUserInformation(const GQXLPJob& job);
  void SendColorManagement(int32_t kind, const GQXCColorManagementObject& record);
  void SetFullConfigurationNeeded() { mJobCurrentJob.SetJobID(0); }
  int32_t SavePdfReport(GQXLPJob& job, const GPathName& target);
  // The folders and names of a job's files in the folders of its outcome.
  enum { kNameOutput, kNamePdfReport, kNameXmlReport, kNameOriginal, kNameCount };
  struct JobNames {
    GPathName mFolder[kNameCount];
    GString mName[kNameCount];
    bool mReserved[kNameCount] = {false, false, false, false};  // an empty file of ours holds the name
  };
  // Resolves the names of the files the job will write; when one of them is taken (a name dropped
  // again), all of them follow one new document name, so the processed file, its reports and the
  // original keep matching and no earlier result is replaced.
  void ChooseNames(const GQXLPJob& job, const GDateTime& namingDate, int32_t base, bool output, bool pdfReport,
                   bool xmlReport, JobNames& names);
  // Deletes the empty files that still hold names of the set (only: that one name).
  void ReleaseNames(JobNames& names, int only = -1);
  // Takes the name in the folder with an empty file of our own, moving to a free name when it is
  // taken; false when nothing could be created (the save then reports the folder).
  bool ReserveName(const GPathName& folder, GString& name);
  // The saved output opens with every page and every stream decodes; otherwise logs why.
  bool OutputIsSound(const GPathName& target);
  // The steps of SaveResults, in their order.
  struct SaveState;
  void ReadReportCounts(SaveState& save);
  // The outcome, the naming time, the mail copies wanted and the files to save.
  void ChooseWhatIsSaved(SaveState& save);
  // The folder in "MailTemp" for the copies the notification mail attaches.
  void MakeMailCopyFolder(SaveState& save);
  void SaveOutput(SaveState& save);
  void SaveReportPDF(SaveState& save);
  void SaveReportXML(SaveState& save);
  // The steps every saved file takes: written through its folder held, into the mail folder's
  // sub-folder (mailFolder) when it waits there for the notification mail, else into its folder
  // under the name of the set (which); outNamed is where it was written. A file that discard
  // (when given) judges unfit once written, while its folder is still held, is discarded: no code
  // is kept for it and its names stay as they are. A file that could not be written has its name
  // released and its folder noted as unwritten.
  enum class SaveOutcome { kWritten, kFailed, kDiscarded };
  SaveOutcome SaveFile(SaveState& save, int which, bool inMailFolder, const char* mailFolder, const char* trace,
                       const std::function<int32_t(const GPathName&)>& write,
                       const std::function<bool(const GPathName&, int32_t)>& discard, GPathName& outNamed);
  // The steps both reports take: the name of the set (which) reserved in its folder, unless the
  // report waits in the mail folder's "Report" folder, then saved as every file is. True when
  // written; outNamed is where it was written.
  bool SaveReport(SaveState& save, int which, int32_t step, bool inMailFolder, const char* trace,
                  const std::function<int32_t(const GPathName&)>& write, GPathName& outNamed);
  void GatherStatistics(GQXCJobStatusInfo& statusInfo);
  void CloseHandles(SaveState& save);
  void UnfileForFullDisk(SaveState& save);
  void MoveOriginal(const GQXLPJob& job, int32_t base, const GDateTime& namingDate, const GPathName& chosenFolder,
                    const GString& chosenName, GQXCJobStatusInfo& statusInfo);
  // An original that could not be moved out of the input folder (a sub-folder of another user
  // that this account may not change): a copy of the processed file is filed under the name in
  // the held folder instead, and the original stays where it was dropped. True when the copy is
  // there; the name then holds the copy's name.
  bool FileCopyOfOriginal(const GFolderBelow& held, const GPathName& folder, GString& name);
  // Whether this account may take the job's file out of its held folder (write and search there,
  // and in a folder with the sticky bit own the file or the folder); true when it cannot tell.
  bool MayTakeOutOfInputFolder() const;
  GString ApplicationName() const;

  GString mProcessorID;
  ResultHandler mCurrentHandler = nullptr;
  std::atomic<int32_t> mInitialiseError;
  GPathName mResourcePath;
  GPathName mTempPath;
  GPathName mIPWorksFolderPath;
  CQL_Handle mConfiguration;
  CQL_Handle mDocument;
  CQL_Handle mReport;
  std::atomic<bool> mSuicide;
  std::atomic<int32_t> mJobID;
  std::atomic<bool> mBusy;
  GQXLPJob mJobCurrentJob;
  // Why the job's file was not opened (a link that is not followed); empty when it was.
  GString mInputRefusal;
  // The file the library opened for the job, by path, device and inode (zeros when the file was
  // not judged): an original that cannot be taken out of its folder is copied from exactly it.
  GPathName mInputOpenPath;
  uint64_t mInputDevice = 0;
  uint64_t mInputInode = 0;
  // The job file's folder, held from the job's start to its end: walked from the hot folder's
  // input folder without following a link below it, and to it only through links of root or
  // this account. The original is read and moved through it, so a folder on its path swapped
  // for a link since the hot folder was defined is never followed. Empty when the folder could
  // not be held; mInputFolderRefused then tells that a link stood in the way, and the job's file
  // is neither read nor moved.
  std::unique_ptr<GFolderBelow> mInputFolder;
  bool mInputFolderRefused = false;
  const bool mValidityChecker;
  GTable<int32_t> mCollectedCodes;
  GQXLPVariableMgr mVariableMgr;
  std::unique_ptr<GQXLPConfigurationCalls> mCalls;
};

// The merge of library codes that feed one result: the first non-zero code wins, and an error
// replaces an earlier warning.
int32_t GQXLPMergeCode(int32_t kept, int32_t next);
// The library's values of a colour record's rendering intent and engine; GQXLPException 2211 for a
// value outside their tables.
int32_t GQXLPLibraryRenderingIntent(int32_t intent, const GString& processorID);
int32_t GQXLPLibraryEngineType(int32_t engine, const GString& processorID);
// Whether the processing code says the file is no PDF the library can take.
bool GQXLPIsNonPDFCode(int32_t code);
struct PdfLibReportStats;
// The base folder type of a job's outcome (0 success, 3 error, 6 failure, 9 fix, 12 warning,
// 15 non-PDF, 18 non-critical failure) from the processing code and the report's counts: non-PDF
// first, then failure (also for a code of 2000 or more), error, non-critical failure, warning and
// fix, in that order; else success.
int32_t GQXLPOutcomeBase(int32_t code, bool nonPDF, const PdfLibReportStats& stats);

// The bounds of one job, from the environment: "QX_JOB_SIZE_LIMIT" (bytes, default 4 GiB) and
// "QX_JOB_TIME_LIMIT" (seconds, default 30 minutes); a value that is not a whole positive number
// gives the default. A larger file fails at once; a job that runs longer is stopped by the
// library's progress callback. Both end as a failure with a description that names the limit.
long long GQXLPJobSizeLimit();
long long GQXLPJobTimeLimit();
