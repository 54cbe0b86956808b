// The steps of a job after its configuration: a network file to the local disk, the processing,
// and the results, the reports and the original into the folders of the job's outcome.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFile.h"
#include "base/file/GFileAppend.h"
#include "base/file/GFileSystem.h"
#include "base/file/GFolderBelow.h"
#include "base/file/GFolderRemoval.h"
#include "base/file/GSpecialFolders.h"
#include "base/file/GVolume.h"
#include "base/time/GDateTime.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobFiles.h"
#include "common/job/GQXCJobFolders.h"
#include "common/job/GQXCJobStatusInfo.h"
#include "common/message/GQXCDataString.h"
#include "processing/interface/GQXLPConfigurationCalls.h"
#include "processing/interface/GQXLPException.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInputFile.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/library/PdfLibDocument.h"
#include "processing/messenger/GQXLPMessenger.h"
#include "processing/messenger/GQXLPProgress.h"

namespace {

constexpr int32_t kMsgCopyToLocalFailed = 40720603;
constexpr int32_t kMsgCreateFolderFailed = 40700023;
constexpr int32_t kMsgMoveFailed = 40700024;
constexpr int32_t kMsgRemoveFailed = 40700028;
constexpr int32_t kMsgNotProcessed = 40700048;
constexpr int32_t kMsgOriginalKept = 40700049;
constexpr int32_t kMsgNotFiledDiskFull = 40700063;
// A closing code above this says the library is damaged: the process ends after the job.
constexpr int32_t kDamagedLibraryCode = 8002;
// Tries at a free name before the name is used as it stands.
constexpr int kMaxNameTries = 1000;

enum Outcome : int32_t {
  kSuccess = 0,
  kError = 3,
  kFailure = 6,
  kFix = 9,
  kWarning = 12,
  kNonPDF = 15,
  kNonCriticalFailure = 18
};

GQXCDebugStream& Debug(const GString& processorID) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  debug << "GQXLPInterface (" << processorID << ") " << GDateTime() << ": ";
  return debug;
}

GString DescriptionOf(const GException& exception) {
  GString text;
  exception.GetDescription(text);
  return text;
}

void LogEvent(const GQXCDataString& message) {
  if (GQXLPMessenger* messenger = GetLPMessenger()) messenger->LogEvent(message);
}

// The folder a file of the job is written or moved into, held open and made where missing.
// Below the hot folder's own folder no link is followed, also one swapped in while the file is
// written: the file goes through the held folder (Via). A folder that cannot be held is logged
// with the link that stopped it, and nothing is written there.
GFolderBelow HoldFolder(const GQXLPJob& job, const GPathName& folder) {
  const GPathName root = GQXCJobFolders::RootOf(job, folder);
  GFolderBelow held = GFolderBelow::Under(root.IsEmpty() ? folder : root, folder, true);
  if (!held.IsOpen()) {
    GQXCDataString message(kMsgCreateFolderFailed);
    message.AddPathName(held.StoppedAtLink() ? held.StoppedAt() : folder);
    message.AddString(held.StoppedAtLink() ? GString("it is a symbolic link or not a folder, which is never followed")
                                           : GString(strerror(held.Error())));
    LogEvent(message);
  }
  return held;
}

// The folder of a network job's local copy goes with the copy in it.
void RemoveLocalCopy(const GPathName& copy) {
  try {
    GDeleteFolderTree(copy.GetParent(), -1, GDirectoryIterator::kFolders | GDirectoryIterator::kHidden);
  } catch (const GException&) {
    // A local copy folder left behind costs only space in the temporary folder.
  }
}

// Whether the disk of the folder has no room left for the job's files.
bool IsFullDisk(const GQXLPJob& job, const GPathName& folder) {
  if (folder.IsEmpty()) return false;
  int64_t size = 0;
  try {
    size = GFile(job.GetFileToProcess()).GetSize();
  } catch (const GException&) {
  }
  return GQXCJobFolders::IsFullDisk(folder, size);
}

// Removes what the job has written into its outcome folders and clears their paths.
void UnfileResults(const GQXLPJob& job, GQXCJobStatusInfo& statusInfo) {
  for (GPathName* path : {&statusInfo.mResult, &statusInfo.mReportPDF, &statusInfo.mReportXML}) {
    if (path->IsEmpty()) continue;
    // Through the folder it was written into, never through a link swapped in since.
    const GFolderBelow held = HoldFolder(job, path->GetParent());
    if (held.IsOpen()) GTryDeleteFile(held.Via(path->GetLeafName()));
    path->Clear();
  }
  for (GPathName* path : {&statusInfo.mResultTemp, &statusInfo.mReportPDFTemp}) {
    if (!path->IsEmpty()) GTryDeleteFile(*path);
    path->Clear();
  }
  statusInfo.mResultParent.Clear();
  statusInfo.mReportParent.Clear();
}

}  // namespace

int32_t GQXLPOutcomeBase(int32_t code, bool nonPDF, const PdfLibReportStats& stats) {
  if (nonPDF) return kNonPDF;
  if (code >= 2000 || stats.mFailures > 0) return kFailure;
  if (stats.mErrors > 0) return kError;
  if (stats.mNonCriticalFailures > 0) return kNonCriticalFailure;
  if (stats.mWarnings > 0) return kWarning;
  if (stats.mFixes > 0) return kFix;
  return kSuccess;
}

void GQXLPInterface::CopyOriginalToLocalDisk() {
  const GPathName file = mJobCurrentJob.GetFileToProcess();
  try {
    if (GGetDriveType(file, false) != kDriveRemote) return;
    // A link is judged where the file is opened; a copy would read through it first.
    if (GQXLPInputFile::IsLink(file)) return;
    Debug(mProcessorID) << "Copying original file from network drive" << std::endl;
    GPathName folder;
    GMakeUniquePath(GPathName(mTempPath, GString("Local_XXXX")), false, folder);
    GPathName copy;
    GCopyFileInto(file, folder, copy, false);
    mJobCurrentJob.SetNetworkOriginal(file);
    mJobCurrentJob.SetFileToProcess(copy);
  } catch (const GException& exception) {
    Debug(mProcessorID) << "Failed to copy file " << file << "to local disk: " << exception << std::endl;
    GQXCDataString message(kMsgCopyToLocalFailed);
    message.AddPathName(file);
    LogEvent(message);
  }
}

int32_t GQXLPInterface::ProcessDocument() {
  Debug(mProcessorID) << "Creating PDF Handle." << std::endl;
  const GPathName& file = mJobCurrentJob.GetFileToProcess();
  GQXLPInputFile input;
  int32_t code = 0;
  const GPathName inputFolder = GQXCJobFolders::InputFolderOf(mJobCurrentJob);
  mInputFolder.reset(new GFolderBelow(GFolderBelow::Under(inputFolder, file.GetParent(), false)));
  GQXLPInputFile::Verdict verdict = GQXLPInputFile::kNotChecked;
  if (mInputFolder->IsOpen()) {
    verdict = input.Judge(mInputFolder->Via(file.GetLeafName()), inputFolder);
  } else if (mInputFolder->StoppedAtLink()) {
    mInputFolderRefused = true;
    verdict = GQXLPInputFile::kRefused;
    input.mReason = GString("its folder is reached through ");
    input.mReason += mInputFolder->StoppedAt().GetInternalString();
    input.mReason += GString(", a symbolic link of another user or no folder, which is never followed.");
    mInputFolder.reset();
  } else {
    mInputFolder.reset();
    verdict = input.Judge(file, inputFolder);
  }
  switch (verdict) {
    case GQXLPInputFile::kOpen:
      mInputOpenPath = input.mOpenPath;
      mInputDevice = input.mDevice;
      mInputInode = input.mInode;
      code = PdfLibCreatePdfHandleOfFile(input.mOpenPath, input.mDevice, input.mInode, &mDocument);
      break;
    case GQXLPInputFile::kRefused: {
      // Filed as a file that cannot be read; the report and the messages name the link only.
      Debug(mProcessorID) << file << ": " << input.mReason << std::endl;
      mInputRefusal = file.GetInternalString();
      mInputRefusal += GString(": ");
      mInputRefusal += input.mReason;
      GQXCDataString message(kMsgNotProcessed);
      message.AddPathName(file);
      message.AddString(input.mReason);
      LogEvent(message);
      code = CQL_ERR_FILE_READ;
      break;
    }
    case GQXLPInputFile::kNotChecked:
      code = PdfLibCreatePdfHandle(file, &mDocument);
      break;
  }
  int32_t result = 0;
  // Stopped for its time limit while the document was read: the job fails as one stopped while
  // processing does, not as a document that could not be opened.
  if (code == CQL_ERR_USER_ABORT && GQXLPJobTimeLimitPassed()) throw GQXLPException(mProcessorID, code);
  if (code >= 2000) {
    Debug(mProcessorID) << "Creating one line report for error " << code << std::endl;
    result = PdfLibCreateSingleLineReport(code, file, &mReport);
  } else {
    Debug(mProcessorID) << "Processing." << std::endl;
    result = PdfLibProcess(&mDocument, &mReport);
  }
  CheckLibraryResult(result);
  return code;
}

int32_t GQXLPInterface::SavePdfReport(GQXLPJob& job, const GPathName& target) {
  int32_t result = PdfLibSaveReport(&mReport, target);
  if (result != CQL_ERR_REPORT) return result;
  // A layout that cannot make a report falls back on the default one, which stays configured
  // until a job names another layout.
  const GPathName fallback = DefaultReportTemplatePath();
  mCalls->SetFilePath(&mConfiguration, CQL_SETTING_REPORT_LAYOUT, fallback);
  job.GetProcessData().SetPdfReportLayoutPath(fallback);
  return PdfLibSaveReport(&mReport, target);
}

// What one job's saving carries from step to step.
struct GQXLPInterface::SaveState {
  SaveState(const GQXLPJob& job, int32_t code, GQXCJobStatusInfo& statusInfo)
      : mJob(job), mCode(code), mStatusInfo(statusInfo) {}

  // Notes a name taken in an outcome folder, so that the engine can gather or remove what this job
  // left there should this process die before it reports.
  void NoteReserved(int i, GQXCJobFiles::Kind kind) const {
    if (mNames.mReserved[i]) GQXCJobFiles::Note(mJob.GetJobID(), kind, GPathName(mNames.mFolder[i], mNames.mName[i]));
  }

  const GQXLPJob& mJob;
  const int32_t mCode;
  GQXCJobStatusInfo& mStatusInfo;
  PdfLibReportStats mStats;
  // The merged code of the library calls, checked once at the end.
  int32_t mKept = 0;
  // The outcome the files go to: a failure instead when the saved output turns out damaged.
  int32_t mFiled = 0;
  GDateTime mNamingDate;
  bool mTempOutput = false;
  bool mTempReport = false;
  bool mSaveOutput = false;
  bool mSavePdfReport = false;
  bool mSaveXmlReport = false;
  GPathName mTempRoot;
  JobNames mNames;
  // The folder of the first file that could not be written.
  GPathName mUnwritten;
};

void GQXLPInterface::SaveResults(const GQXLPJob& job, int32_t code, GQXCJobStatusInfo& statusInfo) {
  SaveState save(job, code, statusInfo);
  ReadReportCounts(save);
  ChooseWhatIsSaved(save);
  MakeMailCopyFolder(save);
  ChooseNames(job, save.mNamingDate, save.mFiled, save.mSaveOutput, save.mSavePdfReport, save.mSaveXmlReport,
              save.mNames);
  if (save.mSaveOutput) SaveOutput(save);
  if (code < 2000 && save.mSavePdfReport && !job.GetLinkLocation().IsEmpty()) {
    Debug(mProcessorID) << "Relinking report. " << std::endl;
    save.mKept = GQXLPMergeCode(save.mKept, PdfLibResetReportLinks(&mDocument, &mReport, job.GetLinkLocation()));
  }
  const bool reportFolderSet = !job.GetFolderPath(save.mFiled + 1).IsEmpty();
  if (save.mSavePdfReport && reportFolderSet) SaveReportPDF(save);
  if (save.mSaveXmlReport && reportFolderSet) SaveReportXML(save);
  if (mDocument != 0) GatherStatistics(statusInfo);
  // Both handles are closed before the original is touched, so the library no longer holds it.
  CloseHandles(save);
  if (save.mKept >= 2000 && IsFullDisk(job, save.mUnwritten)) {
    UnfileForFullDisk(save);
  } else {
    MoveOriginal(job, save.mFiled, save.mNamingDate, save.mNames.mFolder[kNameOriginal],
                 save.mNames.mName[kNameOriginal], statusInfo);
  }
  CheckLibraryResult(save.mKept);
}

void GQXLPInterface::ReadReportCounts(SaveState& save) {
  GQXCJobStatusInfo& statusInfo = save.mStatusInfo;
  Debug(mProcessorID) << "Starting to save the results by getting report info. " << std::endl;
  statusInfo.mNonPDF = GQXLPIsNonPDFCode(save.mCode);
  if (!mInputRefusal.IsEmpty()) statusInfo.mLastErrorDescription = mInputRefusal;
  // Every name taken in an outcome folder is noted before the library writes it, so that the
  // engine can gather or remove what this job left there should this process die meanwhile.
  GQXCJobFiles::Begin(save.mJob.GetJobID(), save.mJob.GetFileToProcess());
  statusInfo.mProgressStep = GQXCJobStatusInfo::kExtractLoggingInformation;
  PdfLibReportStats& stats = save.mStats;
  save.mKept = PdfLibGetReportStats(&mReport, stats);
  if (save.mKept > 2000) stats.mFailures = 1;
  statusInfo.mNbErrors = stats.mErrors;
  statusInfo.mNbWarnings = stats.mWarnings;
  statusInfo.mNbFixes = stats.mFixes;
  statusInfo.mNbFailures = stats.mFailures;
  statusInfo.mNbNonCritFailures = stats.mNonCriticalFailures;
}

void GQXLPInterface::ChooseWhatIsSaved(SaveState& save) {
  const PdfLibReportStats& stats = save.mStats;
  const int32_t base = GQXLPOutcomeBase(save.mCode, save.mStatusInfo.mNonPDF, stats);
  save.mNamingDate = GDateTime();
  const GQXCDataBasic& data = save.mJob.GetProcessData();
  const bool notify = (base == kSuccess && data.GetDocumentIsSuccessfullyProcessed()) ||
                      (stats.mWarnings > 0 && data.GetDocumentGeneratedWarning()) ||
                      (stats.mErrors > 0 && data.GetDocumentGeneratedError()) ||
                      (stats.mNonCriticalFailures > 0 && data.GetDocumentGeneratedNonCritFail()) ||
                      (stats.mFailures > 0 && data.GetDocumentGeneratedCritFail()) ||
                      (stats.mFixes > 0 && data.GetDocumentGeneratedFixes());
  const bool notifyReport = notify || (save.mStatusInfo.mNonPDF && data.GetDocumentWasNonPDF());
  save.mTempOutput = data.GetEmailConfig().GetAttachPdfFile() && notify;
  save.mTempReport = data.GetEmailConfig().GetAttachPreflightReport() && notifyReport;

  save.mFiled = base;
  const int32_t format = data.GetReportOutputFormat();
  const bool reportFolderSet = !save.mJob.GetFolderPath(save.mFiled + 1).IsEmpty();
  save.mSavePdfReport = (format & GQXCDataBasic::kReportPDF) != 0 && reportFolderSet;
  save.mSaveXmlReport = (format & GQXCDataBasic::kReportXML) != 0 && reportFolderSet;
  save.mSaveOutput = save.mCode < 2000 && !save.mJob.GetFolderPath(save.mFiled).IsEmpty();
}

void GQXLPInterface::MakeMailCopyFolder(SaveState& save) {
  const bool pdfReport = (save.mJob.GetProcessData().GetReportOutputFormat() & GQXCDataBasic::kReportPDF) != 0;
  if (!(save.mTempOutput && save.mCode < 2000) && !(save.mTempReport && pdfReport)) return;
  Debug(mProcessorID) << "Creating a temp location. " << std::endl;
  GString pattern = mProcessorID;
  pattern += GString("_XXXXX");
  const GPathName templatePath(GGetSpecialFolderPath(kQXCFolderMailTemp), pattern);
  try {
    GMakeUniquePath(templatePath, false, save.mTempRoot);
  } catch (const GException& exception) {
    GQXCDataString message(kMsgCreateFolderFailed);
    message.AddPathName(templatePath);
    message.AddString(DescriptionOf(exception));
    LogEvent(message);
    // Without the mail copies the files go only where the hot folder says.
    save.mTempRoot = GPathName();
    save.mTempOutput = false;
    save.mTempReport = false;
  }
}

void GQXLPInterface::SaveOutput(SaveState& save) {
  const GQXLPJob& job = save.mJob;
  GQXCJobStatusInfo& statusInfo = save.mStatusInfo;
  JobNames& names = save.mNames;
  statusInfo.mProgressStep = GQXCJobStatusInfo::kSavingResult;
  const GPathName outputFolder = job.GetFolderPath(save.mFiled);
  GPathName& folder = names.mFolder[kNameOutput];
  GString& name = names.mName[kNameOutput];
  // The name is taken with an empty file of our own just before the library writes over it, so
  // no file that someone else put there in the meantime is ever replaced.
  if (!save.mTempOutput) {
    const GString chosen = name;
    names.mReserved[kNameOutput] = ReserveName(folder, name);
    save.NoteReserved(kNameOutput, GQXCJobFiles::kProcessed);
    if (!(name == chosen)) {
      // Another job of the same name took it in the meantime: the whole set moves on together.
      ReleaseNames(names, kNameOutput);
      ChooseNames(job, save.mNamingDate, save.mFiled, save.mSaveOutput, save.mSavePdfReport, save.mSaveXmlReport,
                  names);
      names.mReserved[kNameOutput] = ReserveName(folder, name);
      save.NoteReserved(kNameOutput, GQXCJobFiles::kProcessed);
    }
  }
  const GPathName named =
      save.mTempOutput ? GPathName(GPathName(save.mTempRoot, GString("Result")), name) : GPathName(folder, name);
  const GFolderBelow held = HoldFolder(job, named.GetParent());
  const GPathName target = held.Via(name);
  int32_t result = held.IsOpen() ? PdfLibSavePdf(&mDocument, target, job.GetOptimizedSave(), job.IsOptimiseForWeb())
                                 : CQL_ERR_FILE_WRITE;
  Debug(mProcessorID) << "Saving the output: " << result << std::endl;
  if (result < 2000 && !OutputIsSound(target)) {
    // A damaged output is never filed as a sound one: it goes, and the job's files go to the
    // failure folders as those of a document that could not be saved.
    result = 0;
    GTryDeleteFile(target);
    save.mStats.mFailures = save.mStats.mFailures > 0 ? save.mStats.mFailures : 1;
    statusInfo.mNbFailures = save.mStats.mFailures;
    save.mFiled = kFailure;
    ReleaseNames(names);
    ChooseNames(job, save.mNamingDate, save.mFiled, false, save.mSavePdfReport, save.mSaveXmlReport, names);
    return;
  }
  save.mKept = GQXLPMergeCode(save.mKept, result);
  if (result < 2000) {
    statusInfo.mResult = GPathName(folder, name);
    statusInfo.mResultParent = outputFolder;
    if (save.mTempOutput) statusInfo.mResultTemp = named;
  } else {
    ReleaseNames(names, kNameOutput);
    if (save.mUnwritten.IsEmpty()) save.mUnwritten = named.GetParent();
  }
}

bool GQXLPInterface::SaveReport(SaveState& save, int which, int32_t step, bool inMailFolder, const char* trace,
                                const std::function<int32_t(const GPathName&)>& write, GPathName& outNamed) {
  JobNames& names = save.mNames;
  save.mStatusInfo.mProgressStep = step;
  GPathName& folder = names.mFolder[which];
  GString& name = names.mName[which];
  if (!inMailFolder) names.mReserved[which] = ReserveName(folder, name);
  save.NoteReserved(which, GQXCJobFiles::kReport);
  outNamed = inMailFolder ? GPathName(GPathName(save.mTempRoot, GString("Report")), name) : GPathName(folder, name);
  const GPathName writtenFolder = inMailFolder ? outNamed.GetParent() : folder;
  const GFolderBelow held = HoldFolder(save.mJob, writtenFolder);
  const int32_t result = held.IsOpen() ? write(held.Via(name)) : CQL_ERR_FILE_WRITE;
  Debug(mProcessorID) << trace << result << std::endl;
  save.mKept = GQXLPMergeCode(save.mKept, result);
  if (result < 2000) {
    save.mStatusInfo.mReportParent = save.mJob.GetFolderPath(save.mFiled + 1);
    return true;
  }
  ReleaseNames(names, which);
  if (save.mUnwritten.IsEmpty()) save.mUnwritten = writtenFolder;
  return false;
}

void GQXLPInterface::SaveReportPDF(SaveState& save) {
  GPathName named;
  if (!SaveReport(save, kNamePdfReport, GQXCJobStatusInfo::kSavingReportPDF, save.mTempReport, "Saving PDF report: ",
                  [this](const GPathName& target) { return SavePdfReport(mJobCurrentJob, target); }, named))
    return;
  save.mStatusInfo.mReportPDF = GPathName(save.mNames.mFolder[kNamePdfReport], save.mNames.mName[kNamePdfReport]);
  if (save.mTempReport) save.mStatusInfo.mReportPDFTemp = named;
}

void GQXLPInterface::SaveReportXML(SaveState& save) {
  GPathName named;
  if (SaveReport(save, kNameXmlReport, GQXCJobStatusInfo::kSavingReportXML, false, "Saving XML report:",
                 [this](const GPathName& target) { return PdfLibExportXMLReport(&mReport, target); }, named))
    save.mStatusInfo.mReportXML = named;
}

void GQXLPInterface::GatherStatistics(GQXCJobStatusInfo& statusInfo) {
  Debug(mProcessorID) << "Assembling some information for the statistics: " << std::endl;
  statusInfo.mProgressStep = GQXCJobStatusInfo::kExtractLoggingInformation;
  int32_t pages = 0;
  PdfLibGetPageCount(&mDocument, pages);
  statusInfo.mNbPages = pages;
  PdfLibDocumentInfo info;
  PdfLibGetDocumentInfo(&mDocument, info);
  statusInfo.mTitle = info.mTitle;
  statusInfo.mAuthor = info.mAuthor;
  statusInfo.mSubject = info.mSubject;
  statusInfo.mKeywords = info.mKeywords;
  statusInfo.mCreator = info.mCreator;
  statusInfo.mProducer = info.mProducer;
  statusInfo.mMajorPDFVersion = info.mMajorVersion;
  statusInfo.mMinorPDFVersion = info.mMinorVersion;
  int32_t state = 0;
  const int32_t result = PdfLibGetPreflightStatus(&mDocument, state);
  Debug(mProcessorID) << "Getting preflight status " << result << std::endl;
  if (result < 2000) statusInfo.mPreflightStatus = TranslateDocumentState(state);
}

void GQXLPInterface::CloseHandles(SaveState& save) {
  if (mReport != 0) {
    save.mKept = GQXLPMergeCode(save.mKept, PdfLibDeleteReportHandle(&mReport));
    mReport = 0;
  }
  Debug(mProcessorID) << "Closing report handle " << save.mKept << std::endl;
  if (mDocument != 0) {
    const int32_t result = PdfLibDeletePdfHandle(&mDocument);
    mDocument = 0;
    Debug(mProcessorID) << "Closing document handle: " << result << std::endl;
    if (result > kDamagedLibraryCode) GQXLPEmitQuitSignal();
    save.mKept = GQXLPMergeCode(save.mKept, result);
  }
}

void GQXLPInterface::UnfileForFullDisk(SaveState& save) {
  // A disk without room files nothing of the job: what was written goes again and the original
  // stays in the input folder, so the job can run once more when there is room, in one piece.
  UnfileResults(save.mJob, save.mStatusInfo);
  ReleaseNames(save.mNames);
  GQXCDataString message(kMsgNotFiledDiskFull);
  message.AddPathName(save.mJob.GetFileToProcess());
  message.AddPathName(save.mUnwritten);
  LogEvent(message);
  Debug(mProcessorID) << "The disk of " << save.mUnwritten << " is full: nothing of the job is filed." << std::endl;
}

void GQXLPInterface::ChooseNames(const GQXLPJob& job, const GDateTime& namingDate, int32_t base, bool output,
                                 bool pdfReport, bool xmlReport, JobNames& names) {
  const int32_t types[kNameCount] = {base, base + 1, base + 1, base + 2};
  // Only files that have a folder to go to.
  const bool wanted[kNameCount] = {output && !job.GetFolderPath(types[0]).IsEmpty(),
                                   pdfReport && !job.GetFolderPath(types[1]).IsEmpty(),
                                   xmlReport && !job.GetFolderPath(types[2]).IsEmpty(),
                                   !job.GetFolderPath(types[3]).IsEmpty()};
  const int32_t kinds[kNameCount] = {GQXCNamingConventions::kProcessed, GQXCNamingConventions::kReportPDF,
                                     GQXCNamingConventions::kReportXML,
                                     base == kNonPDF ? GQXCNamingConventions::kNonPDF : GQXCNamingConventions::kOriginal};
  auto resolve = [&](JobNames& into, bool quiet) {
    mVariableMgr.SetQuiet(quiet);
    for (int i = 0; i < kNameCount; ++i) {
      into.mFolder[i] = GPathName();
      into.mName[i].Clear();
      into.mReserved[i] = false;
      if (wanted[i]) mVariableMgr.GetResolvedPathName(job, namingDate, types[i], kinds[i], into.mFolder[i], into.mName[i]);
    }
    mVariableMgr.SetQuiet(false);
  };
  auto taken = [&] {
    for (int i = 0; i < kNameCount; ++i)
      if (wanted[i] && GSafeFileExists(GPathName(names.mFolder[i], names.mName[i]))) return true;
    return false;
  };
  const GString stem = job.GetFileToProcess().GetBaseName();
  JobNames own;
  mVariableMgr.SetDocumentStem(GString());
  resolve(own, true);
  names = own;
  bool done = !taken();
  for (int n = 0; !done && n < kMaxNameTries; ++n) {
    GString addition("_");
    addition += mProcessorID;
    addition += GString(n);
    mVariableMgr.SetDocumentStem(stem, addition);
    resolve(names, true);
    bool same = true;
    for (int i = 0; i < kNameCount; ++i) same = same && names.mName[i] == own.mName[i];
    if (same) break;  // the hot folder's names do not follow the document name
    done = !taken();
  }
  if (!done) {
    // Each file finds a free name of its own when it is written.
    mVariableMgr.SetDocumentStem(GString());
    names = own;
  }
  // Shortened names are logged once, for the set that is used.
  JobNames logged;
  resolve(logged, false);
  mVariableMgr.SetDocumentStem(GString());
}

void GQXLPInterface::ReleaseNames(JobNames& names, int only) {
  for (int i = 0; i < kNameCount; ++i) {
    if (!names.mReserved[i] || (only >= 0 && i != only)) continue;
    names.mReserved[i] = false;
    GQXCJobFiles::Note(mJobCurrentJob.GetJobID(), GQXCJobFiles::kReleased, GPathName(names.mFolder[i], names.mName[i]));
    // Through the folder the name was taken in, never through a link swapped in since.
    const GFolderBelow held = HoldFolder(mJobCurrentJob, names.mFolder[i]);
    if (!held.IsOpen()) continue;
    const GPathName placeholder = held.Via(names.mName[i]);
    // Only the empty file made here; anything else standing there now is someone else's.
    try {
      GFile file(placeholder);
      if (file.GetSize() == 0) GTryDeleteFile(placeholder);
    } catch (const GException&) {
    }
  }
}

bool GQXLPInterface::ReserveName(const GPathName& folder, GString& name) {
  const GFolderBelow held = HoldFolder(mJobCurrentJob, folder);
  if (!held.IsOpen()) return false;
  const int32_t jobID = mJobCurrentJob.GetJobID();
  for (int i = 0; i < kMaxNameTries; ++i) {
    // Noted before the empty file is made, so that a processor that dies right after leaves no
    // placeholder the engine does not know of; given up again when the name is another's.
    const GPathName candidate(folder, name);
    GQXCJobFiles::Note(jobID, GQXCJobFiles::kTaking, candidate);
    try {
      if (GCreateNewFile(held.Via(name))) return true;
    } catch (const GException&) {
      GQXCJobFiles::Note(jobID, GQXCJobFiles::kReleased, candidate);
      return false;
    }
    GQXCJobFiles::Note(jobID, GQXCJobFiles::kReleased, candidate);
    mVariableMgr.MakeNameFree(folder, name);
  }
  return false;
}

bool GQXLPInterface::OutputIsSound(const GPathName& target) {
  const int32_t check = PdfLibCheckPdf(target);
  if (check < 2000) return true;
  GString detail;
  PdfLibGetLastErrorDescription(detail);
  Debug(mProcessorID) << "The saved output does not open with every page: " << check << " " << detail << std::endl;
  GString reason("its processed file does not open with every page (");
  reason += detail;
  reason += GString(").");
  GQXCDataString message(kMsgNotProcessed);
  message.AddPathName(mJobCurrentJob.GetFileToProcess());
  message.AddString(reason);
  LogEvent(message);
  return false;
}

void GQXLPInterface::MoveOriginal(const GQXLPJob& job, int32_t base, const GDateTime& namingDate,
                                  const GPathName& chosenFolder, const GString& chosenName,
                                  GQXCJobStatusInfo& statusInfo) {
  statusInfo.mProgressStep = GQXCJobStatusInfo::kMovingOriginal;
  if (mInputFolderRefused) {
    // Whatever the link leads to is not the job's to move.
    Debug(mProcessorID) << "The original is left where it is: its folder was refused." << std::endl;
    return;
  }
  const GPathName named = mJobCurrentJob.GetFileToProcess();
  // Through the folder held since the job began, never again by its path.
  const GPathName file = mInputFolder ? mInputFolder->Via(named.GetLeafName()) : named;
  const GPathName network = mJobCurrentJob.GetNetworkOriginal();
  const GPathName& originalFolder = job.GetFolderPath(base + 2);
  try {
    if (originalFolder.IsEmpty()) {
      Debug(mProcessorID) << "Plainly removing original." << std::endl;
      const GPathName target = network.IsEmpty() ? file : network;
      bool removed = false;
      try {
        removed = GDeleteFile(target);
      } catch (const GException&) {
        removed = false;
      }
      if (!removed) {
        Debug(mProcessorID) << "GQXLPInterface::SaveResults: Failed to delete"
                            << " original file." << std::endl;
        GQXCDataString message(kMsgRemoveFailed);
        message.AddString(ApplicationName());
        message.AddPathName(network.IsEmpty() ? named : network);
        LogEvent(message);
        return;
      }
    } else {
      statusInfo.mOriginalParent = originalFolder;
      GPathName folder = chosenFolder;
      GString name = chosenName;
      if (name.IsEmpty())
        mVariableMgr.GetResolvedPathName(job, namingDate, base + 2,
                                         statusInfo.mNonPDF ? GQXCNamingConventions::kNonPDF
                                                            : GQXCNamingConventions::kOriginal,
                                         folder, name);
      // An original filed before under the same name (the same file dropped again) keeps its
      // place: this one gets a free name beside it rather than staying in the input folder.
      mVariableMgr.MakeNameFree(folder, name);
      Debug(mProcessorID) << "Moving original." << std::endl;
      // One move straight to the final name, never over an existing file: when it fails the
      // original is still where it was.
      const GFolderBelow held = HoldFolder(job, folder);
      if (!held.IsOpen()) {
        // Logged with its reason: the original stays where it was dropped.
        return;
      }
      GPathName moved;
      GQXCJobFiles::Note(mJobCurrentJob.GetJobID(), GQXCJobFiles::kOriginal, GPathName(folder, name));
      try {
        // Across file systems the original leaves the input folder only once its copy and the
        // copy's name are on the disk; a failure names the folders as the operator knows them.
        GMoveIntoHeldFolder(file, named, held, name, moved);
      } catch (const GException& exception) {
        // Still in the input folder, in a folder this account may not change: filed as a copy.
        // Any other failure leaves the original where it was, as before.
        if (!network.IsEmpty() || !GSafeFileExists(file) || MayTakeOutOfInputFolder()) throw;
        const GString reason = DescriptionOf(exception);
        if (!FileCopyOfOriginal(held, folder, name)) throw;
        statusInfo.mOriginal = GPathName(folder, name);
        Debug(mProcessorID) << "The original could not be moved (" << reason << "); a copy was filed as "
                            << statusInfo.mOriginal << std::endl;
        GQXCDataString message(kMsgOriginalKept);
        message.AddPathName(named);
        message.AddString(reason);
        message.AddPathName(statusInfo.mOriginal);
        LogEvent(message);
        return;
      }
      statusInfo.mOriginal = GPathName(folder, moved.GetLeafName());
      if (!network.IsEmpty()) {
        RemoveLocalCopy(named);
        GDeleteFile(network);
      }
    }
    statusInfo.mOriginalFileRemoved = true;
  } catch (const GException& exception) {
    const GString text = DescriptionOf(exception);
    Debug(mProcessorID) << "caught error while moving original file :\"" << text << "\"" << std::endl;
    GQXCDataString message(kMsgMoveFailed);
    message.AddPathName(named);
    message.AddString(text);
    LogEvent(message);
    // The file on the network drive stays the job's original; its copy here would only be left.
    if (!network.IsEmpty() && GSafeFileExists(network)) RemoveLocalCopy(named);
  }
}


bool GQXLPInterface::FileCopyOfOriginal(const GFolderBelow& held, const GPathName& folder, GString& name) {
  // The move may have copied across file systems and then failed to remove the original: that
  // copy is complete and is the one filed.
  struct stat left {};
  const GBuffer target = held.Via(name).GetLongNativePath().ToUTF8();
  if (target.Length() > 0 && ::lstat(target.CStr(), &left) == 0 && S_ISREG(left.st_mode) &&
      left.st_uid == ::geteuid()) {
    struct stat original {};
    const GBuffer source = mInputOpenPath.GetLongNativePath().ToUTF8();
    if (source.Length() > 0 && ::stat(source.CStr(), &original) == 0 && original.st_size == left.st_size &&
        left.st_nlink == 1 && static_cast<uint64_t>(left.st_ino) != mInputInode)
      return true;
  }
  for (int i = 0; i < kMaxNameTries; ++i) {
    const int error = GQXLPInputFile::CopyJudged(mInputOpenPath, mInputDevice, mInputInode, held.Fd(), name);
    if (error == 0) return true;
    if (error != EEXIST) {
      Debug(mProcessorID) << "The original could not be copied either: " << strerror(error) << std::endl;
      return false;
    }
    mVariableMgr.MakeNameFree(folder, name);
  }
  return false;
}

bool GQXLPInterface::MayTakeOutOfInputFolder() const {
  if (!mInputFolder || !mInputFolder->IsOpen()) return true;
  if (::faccessat(mInputFolder->Fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) return false;
  // In a folder with the sticky bit only the owner of the file or of the folder may.
  struct stat folder {};
  struct stat file {};
  const GBuffer leaf = mJobCurrentJob.GetFileToProcess().GetLeafName().ToUTF8();
  if (::fstat(mInputFolder->Fd(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return true;
  const uid_t self = ::geteuid();
  if (self == 0 || folder.st_uid == self) return true;
  return ::fstatat(mInputFolder->Fd(), leaf.CStr(), &file, AT_SYMLINK_NOFOLLOW) == 0 && file.st_uid == self;
}
