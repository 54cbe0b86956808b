#include "processing/interface/GQXLPInterface.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
#include "base/locale/GLocalization.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/system/GVersionInfo.h"
#include "base/time/GDateTime.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobFiles.h"
#include "common/job/GQXCJobFolders.h"
#include "common/job/GQXCJobStatusInfo.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCMessageIds.h"
#include "common/settings/GQXCColorManagementObject.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "processing/interface/GQXLPConfigurationCalls.h"
#include "processing/interface/GQXLPException.h"
#include "processing/interface/GQXLPInputFile.h"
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

// The job's settings into the library's configuration, sent only where the job differs from the
// last configured job: a run of jobs of one hot folder costs no configuration calls after its
// first job.
namespace {

constexpr int32_t kAllObjectsType = 920101;
constexpr int32_t kEnumValueError = CQL_ERR_ENUM_VALUE;

bool SamePaths(const GTable<GPathName>& a, const GTable<GPathName>& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool SameColor(const GQXCColorManagementObject& a, const GQXCColorManagementObject& b) {
  return a == b && a.mSameAsSource == b.mSameAsSource;
}

bool SameUserInformation(const GQXCJobInfo& a, const GQXCJobInfo& b) {
  return a.GetUserInfoName() == b.GetUserInfoName() && a.GetUserInfoCompany() == b.GetUserInfoCompany() &&
         a.GetUserInfoStreet() == b.GetUserInfoStreet() && a.GetUserInfoCity() == b.GetUserInfoCity() &&
         a.GetUserInfoState() == b.GetUserInfoState() && a.GetUserInfoCountry() == b.GetUserInfoCountry() &&
         a.GetUserInfoPostalCode() == b.GetUserInfoPostalCode() && a.GetUserInfoPhone() == b.GetUserInfoPhone() &&
         a.GetUserInfoFax() == b.GetUserInfoFax() && a.GetUserInfoEmail() == b.GetUserInfoEmail() &&
         a.GetUserInfoMessage() == b.GetUserInfoMessage();
}

}  // namespace

int32_t GQXLPLibraryRenderingIntent(int32_t intent, const GString& processorID) {
  switch (intent) {
    case GQXCColorManagementObject::kObjectDefined:
      return 5410001;
    case GQXCColorManagementObject::kRelativeColorimetric:
      return 5410002;
    case GQXCColorManagementObject::kAbsoluteColorimetric:
      return 5410003;
    case GQXCColorManagementObject::kSaturation:
      return 5410004;
    case GQXCColorManagementObject::kPerceptual:
      return 5410005;
    default:
      throw GQXLPException(processorID, kEnumValueError);
  }
}

int32_t GQXLPLibraryEngineType(int32_t engine, const GString& processorID) {
  switch (engine) {
    case GQXCColorManagementObject::kSimpleEngine:
      return 1;
    case GQXCColorManagementObject::kPlatformEngine:
      return 0;
    case GQXCColorManagementObject::kDefaultEngine:
    case GQXCColorManagementObject::kAdobeEngine:
    case GQXCColorManagementObject::kLittleCMSEngine:
    case GQXCColorManagementObject::kCallbackEngine:
    case GQXCColorManagementObject::kUnavailableEngine:
      return engine;
    default:
      throw GQXLPException(processorID, kEnumValueError);
  }
}

int32_t GQXLPInterface::SendUserInformation(const GQXLPJob& job) {
  const GString* texts[] = {&job.GetUserInfoName(),    &job.GetUserInfoCompany(),    &job.GetUserInfoStreet(),
                            &job.GetUserInfoCity(),    &job.GetUserInfoState(),      &job.GetUserInfoCountry(),
                            &job.GetUserInfoPostalCode(), &job.GetUserInfoPhone(),   &job.GetUserInfoFax(),
                            &job.GetUserInfoEmail(),   &job.GetUserInfoMessage()};
  int32_t result = 0;
  for (int i = 0; i < 11; ++i) {
    const int32_t code = mCalls->SetString(&mConfiguration, CQL_SETTING_USER_NAME + i, *texts[i]);
    if (result == 0) result = code;
  }
  return result;
}

void GQXLPInterface::SendColorManagement(int32_t kind, const GQXCColorManagementObject& record) {
  PdfLibColorSettings settings;
  settings.mObjectKind = kind;
  settings.mEnabled = record.mEnabled;
  settings.mRenderingIntent = GQXLPLibraryRenderingIntent(record.mRenderingIntent, mProcessorID);
  settings.mSourceProfiles[0] = record.mSourceGray;
  settings.mSourceProfiles[1] = record.mSourceRGB;
  settings.mSourceProfiles[2] = record.mSourceCMYK;
  settings.mSourceProfiles[3] = record.mSourceLab;
  settings.mTargetProfiles[0] = record.mTargetGray;
  settings.mTargetProfiles[1] = record.mTargetRGB;
  settings.mTargetProfiles[2] = record.mTargetCMYK;
  settings.mTargetProfiles[3] = record.mTargetLab;
  settings.mOverrideSource = record.mOverrideSource;
  settings.mSameAsSource = record.mSameAsSource;
  settings.mOverrideTarget = record.mOverrideTarget;
  settings.mEngine = GQXLPLibraryEngineType(record.mEngineType, mProcessorID);
  (this->*mCurrentHandler)(mCalls->ConfigureColorManagement(&mConfiguration, settings));
}

void GQXLPInterface::SetConfiguration(const GQXLPJob& job, ResultHandler handler) {
  mCurrentHandler = handler;
  const GQXLPJob& last = mJobCurrentJob;
  const bool full = last.GetJobID() == 0;
  auto report = [this, handler](int32_t code) { (this->*handler)(code); };
  GQXCDebugStream::Get() << "GQXLPInterface (" << mProcessorID << ") " << GDateTime() << ": Setting configuration "
                         << std::endl;

  if (full || job.GetLanguage() != last.GetLanguage())
    report(mCalls->SetString(&mConfiguration, CQL_SETTING_LANGUAGE, job.GetLanguage()));
  if (full || job.GetMeasurementUnit() != last.GetMeasurementUnit()) {
    const int32_t unit = job.GetMeasurementUnit();
    if (unit < 0 || unit > 4) throw GQXLPException(mProcessorID, kEnumValueError);
    report(mCalls->SetLong(&mConfiguration, CQL_SETTING_MEASUREMENT_UNIT, unit + 1));
  }
  if (full || job.GetChangePdfProfileToHotFolderPdfProfile() != last.GetChangePdfProfileToHotFolderPdfProfile())
    report(mCalls->SetBool(&mConfiguration, CQL_SETTING_CHANGE_PROFILE, job.GetChangePdfProfileToHotFolderPdfProfile()));
  if (full || job.GetVouchedPDFSettings() != last.GetVouchedPDFSettings()) {
    int32_t mode = 0;
    switch (job.GetVouchedPDFSettings()) {
      case GQXCDataBasic::kKeepDocumentStatusUnchanged:
        mode = CQL_VOUCHED_KEEP;
        break;
      case GQXCDataBasic::kMakeDocumentVouched:
        mode = CQL_VOUCHED_MAKE;
        break;
      case GQXCDataBasic::kMakeDocumentUnvouched:
        mode = CQL_VOUCHED_REMOVE;
        break;
      default:
        throw GQXLPException(mProcessorID, kEnumValueError);
    }
    report(mCalls->SetLong(&mConfiguration, CQL_SETTING_VOUCHED_MODE, mode));
  }
  if (full || job.GetSessionComment() != last.GetSessionComment())
    report(mCalls->SetString(&mConfiguration, CQL_SETTING_SESSION_COMMENT, job.GetSessionComment()));
  const bool rollback = job.GetProcessData().GetAllowRollbackToPreviousSession();
  if (full || rollback != last.GetProcessData().GetAllowRollbackToPreviousSession())
    report(mCalls->SetLong(&mConfiguration, CQL_SETTING_ROLLBACK,
                           rollback ? CQL_ROLLBACK_ALLOWED : CQL_ROLLBACK_NOT_ALLOWED));
  if (full || !SameUserInformation(job, last)) report(SendUserInformation(job));
  if (full) report(mCalls->AddDefaultSystemFontFolders());
  if (full || !SamePaths(job.GetFontFolderPaths(), last.GetFontFolderPaths())) {
    report(mCalls->RemoveAllCustomFontFolders(&mConfiguration));
    const GTable<GPathName>& folders = job.GetFontFolderPaths();
    for (int i = 0; i < folders.Count(); ++i)
      report(mCalls->SetFilePath(&mConfiguration, CQL_SETTING_FONT_FOLDER, folders[i]));
  }

  const int32_t objectType = job.GetProcessData().GetColorManagementObjectType();
  const int32_t lastObjectType = last.GetProcessData().GetColorManagementObjectType();
  const bool otherChanged = full || !SameColor(job.GetOtherObjectsColorData(), last.GetOtherObjectsColorData());
  if (objectType == kAllObjectsType) {
    if (otherChanged || lastObjectType != kAllObjectsType)
      SendColorManagement(CQL_CM_ALL_OBJECTS, job.GetOtherObjectsColorData());
  } else {
    if (otherChanged || lastObjectType == kAllObjectsType)
      SendColorManagement(CQL_CM_OTHER_OBJECTS, job.GetOtherObjectsColorData());
    if (full || !SameColor(job.GetImageObjectsColorData(), last.GetImageObjectsColorData()) ||
        lastObjectType == kAllObjectsType)
      SendColorManagement(CQL_CM_IMAGES, job.GetImageObjectsColorData());
  }

  if (full || job.GetPdfProfile() != last.GetPdfProfile()) {
    if (job.GetPdfProfile().IsEmpty())
      report(mCalls->SetLong(&mConfiguration, CQL_SETTING_CLEAR_RULES, CQL_CLEAR_PROFILE));
    else
      report(mCalls->SetFilePath(&mConfiguration, CQL_SETTING_ADD_RULES, job.GetPdfProfile()));
  }
  if (full || !SamePaths(job.GetActionLists(), last.GetActionLists())) {
    report(mCalls->SetLong(&mConfiguration, CQL_SETTING_CLEAR_RULES, CQL_CLEAR_ACTION_LISTS));
    const GTable<GPathName>& lists = job.GetActionLists();
    for (int i = 0; i < lists.Count(); ++i)
      report(mCalls->SetFilePath(&mConfiguration, CQL_SETTING_ADD_RULES, lists[i]));
  }
  if (full || job.GetPdfReportLayoutPath() != last.GetPdfReportLayoutPath())
    report(mCalls->SetFilePath(&mConfiguration, CQL_SETTING_REPORT_LAYOUT, job.GetPdfReportLayoutPath()));
}

// The steps of a job after its configuration: a network file to the local disk, the processing,
// and the results, the reports and the original into the folders of the job's outcome.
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
  GPathName named;
  const SaveOutcome outcome = SaveFile(
      save, kNameOutput, save.mTempOutput, "Result", "Saving the output: ",
      [&](const GPathName& target) {
        return PdfLibSavePdf(&mDocument, target, job.GetOptimizedSave(), job.IsOptimiseForWeb());
      },
      [&](const GPathName& target, int32_t result) {
        if (result >= 2000 || OutputIsSound(target)) return false;
        GTryDeleteFile(target);
        return true;
      },
      named);
  if (outcome == SaveOutcome::kDiscarded) {
    // A damaged output is never filed as a sound one: it is gone, and the job's files go to the
    // failure folders as those of a document that could not be saved.
    save.mStats.mFailures = save.mStats.mFailures > 0 ? save.mStats.mFailures : 1;
    statusInfo.mNbFailures = save.mStats.mFailures;
    save.mFiled = kFailure;
    ReleaseNames(names);
    ChooseNames(job, save.mNamingDate, save.mFiled, false, save.mSavePdfReport, save.mSaveXmlReport, names);
    return;
  }
  if (outcome == SaveOutcome::kWritten) {
    statusInfo.mResult = GPathName(folder, name);
    statusInfo.mResultParent = outputFolder;
    if (save.mTempOutput) statusInfo.mResultTemp = named;
  }
}

GQXLPInterface::SaveOutcome GQXLPInterface::SaveFile(SaveState& save, int which, bool inMailFolder,
                                                     const char* mailFolder, const char* trace,
                                                     const std::function<int32_t(const GPathName&)>& write,
                                                     const std::function<bool(const GPathName&, int32_t)>& discard,
                                                     GPathName& outNamed) {
  JobNames& names = save.mNames;
  const GPathName& folder = names.mFolder[which];
  const GString& name = names.mName[which];
  outNamed = inMailFolder ? GPathName(GPathName(save.mTempRoot, GString(mailFolder)), name) : GPathName(folder, name);
  const GPathName writtenFolder = inMailFolder ? outNamed.GetParent() : folder;
  const GFolderBelow held = HoldFolder(save.mJob, writtenFolder);
  const GPathName target = held.Via(name);
  const int32_t result = held.IsOpen() ? write(target) : CQL_ERR_FILE_WRITE;
  Debug(mProcessorID) << trace << result << std::endl;
  if (discard && discard(target, result)) return SaveOutcome::kDiscarded;
  save.mKept = GQXLPMergeCode(save.mKept, result);
  if (result < 2000) return SaveOutcome::kWritten;
  ReleaseNames(names, which);
  if (save.mUnwritten.IsEmpty()) save.mUnwritten = writtenFolder;
  return SaveOutcome::kFailed;
}

bool GQXLPInterface::SaveReport(SaveState& save, int which, int32_t step, bool inMailFolder, const char* trace,
                                const std::function<int32_t(const GPathName&)>& write, GPathName& outNamed) {
  JobNames& names = save.mNames;
  save.mStatusInfo.mProgressStep = step;
  if (!inMailFolder) names.mReserved[which] = ReserveName(names.mFolder[which], names.mName[which]);
  save.NoteReserved(which, GQXCJobFiles::kReport);
  if (SaveFile(save, which, inMailFolder, "Report", trace, write, nullptr, outNamed) != SaveOutcome::kWritten)
    return false;
  save.mStatusInfo.mReportParent = save.mJob.GetFolderPath(save.mFiled + 1);
  return true;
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
