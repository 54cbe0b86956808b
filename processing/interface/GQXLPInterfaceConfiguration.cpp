// The job's settings into the library's configuration, sent only where the job differs from the
// last configured job: a run of jobs of one hot folder costs no configuration calls after its
// first job.
#include "base/debug/GQXCDebugStream.h"
#include "base/time/GDateTime.h"
#include "common/settings/GQXCColorManagementObject.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "processing/interface/GQXLPConfigurationCalls.h"
#include "processing/interface/GQXLPException.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/library/PdfLibConfiguration.h"

namespace {

constexpr int32_t kAllObjectsType = 920101;
constexpr int32_t kEnumValueError = CQL_ERR_ENUM_VALUE;

// The comparison is by position, so the same paths in another order count as changed;
// SetConfiguration sends these lists entry by entry in their order.
bool SamePaths(const GTable<GPathName>& a, const GTable<GPathName>& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// mSameAsSource is compared beside operator==, so a change of that flag alone is enough to have
// the record sent again.
bool SameColor(const GQXCColorManagementObject& a, const GQXCColorManagementObject& b) {
  return a == b && a.mSameAsSource == b.mSameAsSource;
}

// Compares the same eleven fields that SendUserInformation sends. A field added there must be
// added here too, or a change in it alone would never reach the library.
bool SameUserInformation(const GQXCJobInfo& a, const GQXCJobInfo& b) {
  return a.GetUserInfoName() == b.GetUserInfoName() && a.GetUserInfoCompany() == b.GetUserInfoCompany() &&
         a.GetUserInfoStreet() == b.GetUserInfoStreet() && a.GetUserInfoCity() == b.GetUserInfoCity() &&
         a.GetUserInfoState() == b.GetUserInfoState() && a.GetUserInfoCountry() == b.GetUserInfoCountry() &&
         a.GetUserInfoPostalCode() == b.GetUserInfoPostalCode() && a.GetUserInfoPhone() == b.GetUserInfoPhone() &&
         a.GetUserInfoFax() == b.GetUserInfoFax() && a.GetUserInfoEmail() == b.GetUserInfoEmail() &&
         a.GetUserInfoMessage() == b.GetUserInfoMessage();
}

}  // namespace

// Maps the job's intent to the library's own numbers, for example kSaturation to 5410004. A value
// outside the five known ones throws, and as SendColorManagement calls this while it fills its
// settings, nothing of that record has been sent by then.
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

// Only two engines have a different number in the library: kSimpleEngine becomes 1 and
// kPlatformEngine becomes 0. The other known engines pass through with their own value, and an
// unknown one throws instead of being passed on.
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
  // The order is fixed by the loop below, which adds the index to CQL_SETTING_USER_NAME: the
  // street at index 2 goes out as CQL_SETTING_USER_NAME + 2. Moving an entry would send its text
  // under another setting.
  const GString* texts[] = {&job.GetUserInfoName(),    &job.GetUserInfoCompany(),    &job.GetUserInfoStreet(),
                            &job.GetUserInfoCity(),    &job.GetUserInfoState(),      &job.GetUserInfoCountry(),
                            &job.GetUserInfoPostalCode(), &job.GetUserInfoPhone(),   &job.GetUserInfoFax(),
                            &job.GetUserInfoEmail(),   &job.GetUserInfoMessage()};
  int32_t result = 0;
  for (int i = 0; i < 11; ++i) {
    const int32_t code = mCalls->SetString(&mConfiguration, CQL_SETTING_USER_NAME + i, *texts[i]);
    // The first code that is not 0 is the one returned; the remaining texts are still sent after
    // it.
    if (result == 0) result = code;
  }
  return result;
}

// Sends one record under the given object kind. The result goes to mCurrentHandler, so
// SetConfiguration has to set that member before it calls this.
void GQXLPInterface::SendColorManagement(int32_t kind, const GQXCColorManagementObject& record) {
  PdfLibColorSettings settings;
  settings.mObjectKind = kind;
  settings.mEnabled = record.mEnabled;
  settings.mRenderingIntent = GQXLPLibraryRenderingIntent(record.mRenderingIntent, mProcessorID);
  // Both profile arrays use the same index order: gray, RGB, CMYK, Lab.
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

// Compares the job with mJobCurrentJob, which must still hold the last configured job at this
// point; it is not replaced here, so that is left to the caller. Each library code goes to the
// handler as soon as its call returns. An exception, from the handler or from a value outside an
// enum, leaves the settings further down unsent.
void GQXLPInterface::SetConfiguration(const GQXLPJob& job, ResultHandler handler) {
  mCurrentHandler = handler;
  const GQXLPJob& last = mJobCurrentJob;
  // Job ID 0 means that no job has been configured yet, so there is nothing to compare with and
  // every group of settings is sent.
  const bool full = last.GetJobID() == 0;
  auto report = [this, handler](int32_t code) { (this->*handler)(code); };
  GQXCDebugStream::Get() << "GQXLPInterface (" << mProcessorID << ") " << GDateTime() << ": Setting configuration "
                         << std::endl;

  if (full || job.GetLanguage() != last.GetLanguage())
    report(mCalls->SetString(&mConfiguration, CQL_SETTING_LANGUAGE, job.GetLanguage()));
  if (full || job.GetMeasurementUnit() != last.GetMeasurementUnit()) {
    const int32_t unit = job.GetMeasurementUnit();
    // The job counts units from 0 to 4 and the library from 1 to 5, so unit 0 is sent as 1 and
    // unit 4 as 5. The range is checked before the shift.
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
  // Depends on no field of the job, so it is done once, with the full configuration.
  if (full) report(mCalls->AddDefaultSystemFontFolders());
  if (full || !SamePaths(job.GetFontFolderPaths(), last.GetFontFolderPaths())) {
    // Folders are added one by one, so the old ones are removed first; otherwise those of the last
    // job would stay beside the new ones. An empty list ends with the removal.
    report(mCalls->RemoveAllCustomFontFolders(&mConfiguration));
    const GTable<GPathName>& folders = job.GetFontFolderPaths();
    for (int i = 0; i < folders.Count(); ++i)
      report(mCalls->SetFilePath(&mConfiguration, CQL_SETTING_FONT_FOLDER, folders[i]));
  }

  // The object type decides under which kind the records are sent, so a switch of type sends them
  // again even when the records are equal. If the last job used kAllObjectsType and this one does
  // not, both the other-objects and the image record go out.
  const int32_t objectType = job.GetProcessData().GetColorManagementObjectType();
  const int32_t lastObjectType = last.GetProcessData().GetColorManagementObjectType();
  const bool otherChanged = full || !SameColor(job.GetOtherObjectsColorData(), last.GetOtherObjectsColorData());
  // With this type the other-objects record serves for all objects, and the image record is
  // neither compared nor sent.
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
    // An empty path is not sent as a file; it clears the profile instead.
    if (job.GetPdfProfile().IsEmpty())
      report(mCalls->SetLong(&mConfiguration, CQL_SETTING_CLEAR_RULES, CQL_CLEAR_PROFILE));
    else
      report(mCalls->SetFilePath(&mConfiguration, CQL_SETTING_ADD_RULES, job.GetPdfProfile()));
  }
  if (full || !SamePaths(job.GetActionLists(), last.GetActionLists())) {
    // Action lists are added with the same setting as the profile but cleared with a flag of their
    // own. Going from lists A and B to A alone gives one clear and one add.
    report(mCalls->SetLong(&mConfiguration, CQL_SETTING_CLEAR_RULES, CQL_CLEAR_ACTION_LISTS));
    const GTable<GPathName>& lists = job.GetActionLists();
    for (int i = 0; i < lists.Count(); ++i)
      report(mCalls->SetFilePath(&mConfiguration, CQL_SETTING_ADD_RULES, lists[i]));
  }
  // SavePdfReport may have put the default layout in place of the job's own, both in the library
  // and in the job's process data.
  if (full || job.GetPdfReportLayoutPath() != last.GetPdfReportLayoutPath())
    report(mCalls->SetFilePath(&mConfiguration, CQL_SETTING_REPORT_LAYOUT, job.GetPdfReportLayoutPath()));
}
