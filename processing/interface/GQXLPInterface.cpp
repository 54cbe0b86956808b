#include "processing/interface/GQXLPInterface.h"

#include "base/file/GFolderBelow.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/system/GVersionInfo.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCJobStatusInfo.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCMessageIds.h"
#include "processing/interface/GQXLPConfigurationCalls.h"
#include "processing/interface/GQXLPException.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/interface/GQXLPOutputModes.h"
#include "processing/library/PdfLibConfiguration.h"
#include "processing/library/PdfLibDocument.h"
#include "processing/messenger/GQXLPMessenger.h"
#include "processing/messenger/GQXLPProgress.h"
#include "processing/messenger/GQXLPStatus.h"

namespace {

constexpr int kResourcesFolder = 11;
constexpr int kDefaultReportTemplateFolder = 26;

GQXCDebugStream& Debug(const GString& processorID) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  debug << "GQXLPInterface (" << processorID << ") " << GDateTime() << ": ";
  return debug;
}

// Clears the busy flag on every way out of a job or a validation.
class BusyScope {
 public:
  explicit BusyScope(GQXLPInterface& owner) : mOwner(owner) { mOwner.SetBusy(true); }
  ~BusyScope() { mOwner.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  GQXLPInterface& mOwner;
};

// A whole positive number from the environment, else the fallback.
long long SettingOr(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(value, &end, 10);
  if (errno != 0 || *end != '\0' || number <= 0) return fallback;
  return number;
}

// Runs the job's time limit for the length of a job.
class JobClock {
 public:
  explicit JobClock(double limitSeconds) { GQXLPStartJobClock(limitSeconds); }
  ~JobClock() { GQXLPStopJobClock(); }
  JobClock(const JobClock&) = delete;
  JobClock& operator=(const JobClock&) = delete;
};

bool IsFatal(int32_t code) {
  return code == CQL_ERR_OUT_OF_MEMORY || code == CQL_ERR_INTERNAL || code == CQL_ERR_INTERNAL_STATE;
}

}  // namespace

int32_t GQXLPMergeCode(int32_t kept, int32_t next) {
  if (kept == 0 || (kept < 2000 && next > 2000)) return next;
  return kept;
}

bool GQXLPIsNonPDFCode(int32_t code) {
  return code == CQL_ERR_FILE_TYPE || code == CQL_ERR_NOT_PDF || (code >= 3019 && code <= 3026);
}

GPathName GQXLPInterface::DefaultReportTemplatePath() {
  GPathName path(GGetSpecialFolderPath(kResourcesFolder), GString("Report Templates"));
  path.AppendString(GString("Default"));
  path.AppendString(GString("ServerReportDefault.prefs"));
  return path;
}

GQXLPInterface::GQXLPInterface(const GString& processorID, const GPathName& resourcePath, bool validityChecker)
    : mProcessorID(processorID),
      mInitialiseError(kNotInitialised),
      mResourcePath(resourcePath),
      mConfiguration(0),
      mDocument(0),
      mReport(0),
      mSuicide(false),
      mJobID(0),
      mBusy(false),
      mValidityChecker(validityChecker),
      mVariableMgr(processorID),
      mCalls(new GQXLPConfigurationCalls) {}

GQXLPInterface::~GQXLPInterface() { PdfLibFinalize(); }

void GQXLPInterface::SetConfigurationCalls(GQXLPConfigurationCalls* calls) {
  mCalls.reset(calls != nullptr ? calls : new GQXLPConfigurationCalls);
}

int32_t GQXLPInterface::GetProcessorStatus() const {
  if (mInitialiseError >= 2000) return GQXLCEnums::kNotInitialised;
  if (mBusy) return GQXLCEnums::kProcessing;
  return GQXLCEnums::kIdle;
}

GString GQXLPInterface::ApplicationName() const {
  GString name;
  if (GVersionInfo* version = GVersionInfo::Get()) version->GetApplicationName(name);
  name += GString(" (");
  name += mProcessorID;
  name += GString(")");
  return name;
}

int32_t GQXLPInterface::InitialiseProcessor(const GPathName& tempFolder, const GPathName& ipWorksFolder) {
  if (tempFolder != mTempPath || ipWorksFolder != mIPWorksFolderPath) {
    if (mInitialiseError < 2000) FinaliseProcessor();
  } else if (mInitialiseError < 2000) {
    return 0;
  }
  mTempPath = tempFolder;
  mIPWorksFolderPath = ipWorksFolder;
  const int32_t code = InitialiseLibrary();
  if (code <= 2000) return code;
  Debug(mProcessorID) << "Failed to initialise library: " << code << std::endl;
  if (GQXLPMessenger* messenger = GetLPMessenger()) messenger->LogLibraryEvent(code);
  return code;
}

int32_t GQXLPInterface::InitialiseLibrary() {
  PdfLibInitSettings settings;
  if (!mTempPath.IsEmpty()) settings.mTempFolder = GPathName(mTempPath, mProcessorID);
  settings.mApplicationName = ApplicationName();
  settings.mResourceFolder = mResourcePath;
  settings.mDefaultReportTemplate = GGetSpecialFolderPath(kDefaultReportTemplateFolder);
  settings.mIPWorksFolder = mIPWorksFolderPath;
  int32_t state = PdfLibInitialize(settings);
  if (state < 2000) state = GQXLPMergeCode(state, PdfLibCreateConfiguration(&mConfiguration));
  if (state < 2000) {
    try {
      const GBuffer group("ProcessingOptions");
      const GBuffer key("ReportLimit");
      if (GPrefs::Contains(group, key))
        state = GQXLPMergeCode(state, PdfLibSetLongToSetting(&mConfiguration, CQL_SETTING_REPORT_LIMIT,
                                                             GPrefs::GetInteger(group, key)));
    } catch (const GException&) {
      // Without readable preferences the library's own limit stays.
    }
  }
  if (!mValidityChecker && state < 2000)
    state = GQXLPMergeCode(state, CQL_SetAsCurrentConfiguration(&mConfiguration));
  mInitialiseError = state;
  if (state >= 2000) {
    FinaliseProcessor();
    return state;
  }
  RegisterLPProgressCallback();
  if (GQXLPMessenger* messenger = GetLPMessenger()) messenger->SendProcessorStatus();
  return state;
}

int32_t GQXLPInterface::FinaliseProcessor() {
  CloseDocumentHandles(true);
  // The temporary folder is kept: a re-initialisation after a fatal code starts the library in it
  // again, and the local copies of network files and the renamed originals of a job lie there.
  RemoveLPProgressCallback();
  const int32_t code = PdfLibFinalize();
  if (code > 2000 && code != kNotInitialised) Debug(mProcessorID) << "FinaliseProcessor: " << code << std::endl;
  if (code == CQL_ERR_INTERNAL) CheckLibraryResult(code);
  mInitialiseError = kNotInitialised;
  return code;
}

int32_t GQXLPInterface::CloseDocumentHandles(bool withConfiguration) {
  int32_t code = 0;
  if (mDocument != 0) {
    code = PdfLibDeletePdfHandle(&mDocument);
    mDocument = 0;
  }
  if (mReport != 0) {
    code = GQXLPMergeCode(code, PdfLibDeleteReportHandle(&mReport));
    mReport = 0;
  }
  if (withConfiguration && mConfiguration != 0) {
    code = GQXLPMergeCode(code, PdfLibCloseConfiguration(&mConfiguration));
    mConfiguration = 0;
    SetFullConfigurationNeeded();
  }
  return code;
}

void GQXLPInterface::CheckLibraryResult(int32_t code) {
  if (code == 0) return;
  Debug(mProcessorID) << (code < 2000 ? "Warning " : "Error ") << code << std::endl;
  if (code > 2000) throw GQXLPException(mProcessorID, code);
}

void GQXLPInterface::CollectConfigurationResult(int32_t code) {
  if (code == CQL_ERR_INTERNAL) throw GQXLPException(mProcessorID, code);
  if (code != 0) mCollectedCodes.Append(code);
}

long long GQXLPJobSizeLimit() { return SettingOr("QX_JOB_SIZE_LIMIT", 4LL * 1024 * 1024 * 1024); }

long long GQXLPJobTimeLimit() { return SettingOr("QX_JOB_TIME_LIMIT", 30 * 60); }

int32_t GQXLPInterface::ProcessJob(const GQXLPJob& job, GQXCJobStatusInfo& statusInfo) {
  const GBuffer id = mProcessorID.ToUTF8();
  statusInfo.mProcessorID = id;
  if (mInitialiseError >= 2000) {
    Debug(mProcessorID) << " GQXLPInterface::ProcessJob : Library was not initialised." << std::endl;
    return 2;
  }
  if (mBusy || mValidityChecker) return 2;

  BusyScope busy(*this);
  mJobID = job.GetJobID();
  Debug(mProcessorID) << "start processing job " << job.GetJobID() << std::endl;
  // Handles of a job that ended in any way are closed; their codes no longer matter then. The
  // input folder held for the job is let go of too, so that an idle processor pins no hot folder.
  struct CloseHandles {
    GQXLPInterface& owner;
    ~CloseHandles() {
      owner.CloseDocumentHandles(false);
      owner.mInputFolder.reset();
    }
  } closeHandles{*this};

  const long long timeLimit = GQXLPJobTimeLimit();
  const JobClock clock(static_cast<double>(timeLimit));
  int32_t result = 4;
  // A file too large to process fails before anything is copied or read.
  const long long sizeLimit = GQXLPJobSizeLimit();
  struct stat file {};
  const GBuffer native = job.GetFileToProcess().GetLongNativePath().ToUTF8();
  if (native.Length() > 0 && ::stat(native.CStr(), &file) == 0 && file.st_size > sizeLimit) {
    statusInfo.mProcessIsSuccess = GQXCJobStatusInfo::kOff;
    statusInfo.mLibraryError = CQL_ERR_FILE_READ;
    statusInfo.mLastErrorDescription = GString::FromUTF8(
        ("The file is larger than the processing size limit of " + std::to_string(sizeLimit) + " bytes").c_str());
    Debug(mProcessorID) << "job " << job.GetJobID() << " refused: " << static_cast<long long>(file.st_size)
                        << " bytes is over the size limit" << std::endl;
    return result;
  }
  try {
    GLocalization::SetLanguage(job.GetLanguage());
    statusInfo.mProgressStep = GQXCJobStatusInfo::kSettingConfig;
    SetConfiguration(job, &GQXLPInterface::CheckLibraryResult);
    mJobCurrentJob = job;
    mInputRefusal.Clear();
    mInputOpenPath.Clear();
    mInputDevice = 0;
    mInputInode = 0;
    mInputFolder.reset();
    mInputFolderRefused = false;
    statusInfo.mProgressStep = GQXCJobStatusInfo::kCopyingFile;
    CopyOriginalToLocalDisk();
    statusInfo.mProgressStep = GQXCJobStatusInfo::kProcessing;
    const int32_t code = ProcessDocument();
    SaveResults(job, code, statusInfo);
    GQXLPGrantOutputModes(statusInfo);
    statusInfo.mProcessIsSuccess = GQXCJobStatusInfo::kOn;
    result = 4;
  } catch (const GQXLPException& exception) {
    statusInfo.mProcessIsSuccess = GQXCJobStatusInfo::kOff;
    statusInfo.mLibraryError = exception.GetLibraryCode();
    statusInfo.mLastErrorDescription = exception.GetLastErrorDescription();
    if (exception.GetLibraryCode() == CQL_ERR_USER_ABORT && GQXLPJobTimeLimitPassed())
      statusInfo.mLastErrorDescription = GString::FromUTF8(
          ("The job took longer than the processing time limit of " + std::to_string(timeLimit) + " seconds")
              .c_str());
    Debug(mProcessorID) << "Caught an exception in ProcessJob: " << exception.GetLibraryCode() << " ("
                        << exception.GetLastErrorDescription() << ")" << std::endl;
    result = HandleLibraryError(job.GetJobID(), exception) ? 3 : 4;
  }
  Debug(mProcessorID) << "finished processing job " << job.GetJobID() << std::endl;
  return result;
}

bool GQXLPInterface::HandleLibraryError(int32_t jobID, const GQXLPException& exception) {
  if (mJobCurrentJob.GetJobID() != jobID) SetFullConfigurationNeeded();
  const int32_t code = exception.GetLibraryCode();
  if (!IsFatal(code)) return false;
  Debug(mProcessorID) << "Fatal error occurred." << std::endl;
  Debug(mProcessorID) << exception.GetMessage() << " - " << code << std::endl;
  try {
    FinaliseProcessor();
  } catch (const GQXLPException& finalising) {
    Debug(mProcessorID) << "- kind of expected - error occured while finalising the library: "
                        << finalising.GetMessage() << std::endl;
  }
  if (mSuicide || code == CQL_ERR_OUT_OF_MEMORY) {
    Debug(mProcessorID) << "Library processor " << mProcessorID
                        << " will suicide, so that the watchdog can give it a fresh start." << std::endl;
    mInitialiseError = code;
    GQXLPEmitQuitSignal();
    return true;
  }
  const int32_t reinitialised = InitialiseLibrary();
  if (reinitialised == CQL_ERR_INTERNAL || reinitialised == CQL_ERR_INTERNAL_STATE) throw GQXLPException(exception);
  mInitialiseError = reinitialised;
  return true;
}

bool GQXLPInterface::ValidateConfiguration(GQXLPJob& job) {
  if (mInitialiseError >= 2000) {
    Debug(mProcessorID) << " GQXLPInterface::ValidateConfiguration : Library was not initialised." << std::endl;
    return false;
  }
  if (mBusy) return false;
  BusyScope busy(*this);
  mJobID = job.GetJobID();
  job.GetErrors().RemoveAll();
  job.GetWarnings().RemoveAll();
  mCollectedCodes.RemoveAll();
  // Every setting is sent: a setting's problems are found only when it is sent, so a second
  // validation of the same configuration would otherwise miss what the first one reported.
  SetFullConfigurationNeeded();
  try {
    SetConfiguration(job, &GQXLPInterface::CollectConfigurationResult);
    mJobCurrentJob = job;
    if (PdfLibCheckConfiguration(&mConfiguration, mCollectedCodes) == CQL_ERR_INTERNAL)
      throw GQXLPException(mProcessorID, CQL_ERR_INTERNAL);
  } catch (const GQXLPException& exception) {
    HandleLibraryError(job.GetJobID(), exception);
  }
  for (int i = 0; i < mCollectedCodes.Count(); ++i) {
    const int32_t code = mCollectedCodes[i];
    if (code > 1000 && code < 2000)
      job.GetWarnings().Append(GQXCDataString(10000000 + code));
    else if (code > 2000)
      job.GetErrors().Append(GQXCDataString(10000000 + code));
  }
  return true;
}

int32_t GQXLPInterface::TranslateDocumentState(int32_t state) {
  switch (state) {
    case CQL_DOCSTATE_NOT_ENSURED:
      return GQXCJobStatusInfo::kNotEnsured;
    case CQL_DOCSTATE_NOT_PREFLIGHTED:
      return GQXCJobStatusInfo::kNotPreflighted;
    case CQL_DOCSTATE_PREFLIGHT_ERRORS:
      return GQXCJobStatusInfo::kPreflightErrors;
    case CQL_DOCSTATE_PREFLIGHT_OK:
      return GQXCJobStatusInfo::kPreflightOK;
    case CQL_DOCSTATE_EDITED_UNENSURED:
      return GQXCJobStatusInfo::kEditedUnensured;
    case CQL_DOCSTATE_TAMPERED:
      return GQXCJobStatusInfo::kTampered;
    default:
      break;
  }
  if (GQXLPMessenger* messenger = GetLPMessenger()) {
    GQXCDataString message(kQXCMsgIllegalValue);
    message.AddString(GString("GQXLPInterface::TranslateDocumentState"));
    message.AddString(GString("inStatus"));
    message.AddInt32(state);
    messenger->LogEvent(message);
  }
  return GQXCJobStatusInfo::kNotInitialized;
}
