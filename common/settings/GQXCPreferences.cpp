/*
 * Builds the server-wide preferences with their defaults, and copies and compares them. The
 * constructor fills in the folders and language, then looks for default colour profiles on disk.
 * The colour setters pass their data type straight to mCMSettings, while the getters for the
 * profiles, the rendering intent and the first two flags check it through CheckedData. Assign
 * sends the other object's values through the virtual setters, and Equals compares the same state
 * member by member.
 */
#include "common/settings/GQXCPreferences.h"

#include <initializer_list>

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/log/GQXCLogSupport.h"
#include "common/colour/GCDefaultProfileNames.h"

namespace {
using Settings = GQXCColorManagementSettings;
constexpr int kICCFolder = 23;
}  // namespace

GQXCPreferences::GQXCPreferences()
    : mMeasurementUnit(kDefaultMeasurementUnit),
      mFoldersTimeCheck(10),
      mProcessingDelay(10),
      mEventsDeleteDaysValue(60),
      mHistoryLogging(true),
      mHistoryLoggingDetailed(false),
      mHistoryDeleteDaysValue(30),
      mFileDoneWritingCheck(false) {
  // The folder name is joined to the system's temporary folder; this code only composes the path
  // and does not create the folder.
  GPathName temporary;
  GGetTempFolder(temporary);
  mTempProcessingFolder = GPathName(temporary, GString("QuarrixServerFolder"));
  // There is no handler here, so a GException from either of these lookups leaves the constructor
  // and no object comes into being. FindDefaultProfiles handles its own lookup differently and
  // carries on without a folder.
  mQuarantineBaseFolder = GGetSpecialFolderPath(kQXCFolderQuarantined);
  mLogFolder = GGetSpecialFolderPath(kQXCFolderLogFolder);
  GGetCurrentLanguageCode(mLanguage);
  FindDefaultProfiles();
}

GQXCPreferences::~GQXCPreferences() = default;

// Enters each generic profile that exists on disk as both source and target, for image data and
// for other data. With all four files present that makes 4 x 2 x 2 = 16 path assignments. It
// writes to mCMSettings directly, not through the virtual setters of this class.
void GQXCPreferences::FindDefaultProfiles() {
  GPathName iccFolder;
  try {
    iccFolder = GGetSpecialFolderPath(kICCFolder);
  } catch (const GException&) {
    return;  // no profile folder: the profiles stay empty
  }
  // An empty folder is treated like a failed lookup; otherwise the bare profile names would be
  // tested as paths.
  if (iccFolder.IsEmpty()) return;
  // The order is tied to the switch below: index 0 is gray, 1 RGB, 2 CMYK and 3 Lab. Moving a name
  // without its case would enter a profile for the wrong colour space.
  const char* const names[] = {DefaultGrayProfileName(), DefaultRGBProfileName(), DefaultCMYKProfileName(),
                               DefaultLabProfileName()};
  for (int space = 0; space < 4; ++space) {
    GPathName profile(iccFolder, GString(names[space]));
    // A missing file skips only its own colour space, whose paths stay as mCMSettings constructed
    // them; the other spaces are still tried.
    if (!GSafeFileExists(profile)) continue;
    for (int32_t dataType : {Settings::kImageData, Settings::kOtherData}) {
      switch (space) {
        case 0:
          mCMSettings.SetSourceGray(profile, dataType);
          mCMSettings.SetTargetGray(profile, dataType);
          break;
        case 1:
          mCMSettings.SetSourceRGB(profile, dataType);
          mCMSettings.SetTargetRGB(profile, dataType);
          break;
        case 2:
          mCMSettings.SetSourceCMYK(profile, dataType);
          mCMSettings.SetTargetCMYK(profile, dataType);
          break;
        // Only index 3, the Lab profile, gets here, because the loop stops at 4.
        default:
          mCMSettings.SetSourceLab(profile, dataType);
          mCMSettings.SetTargetLab(profile, dataType);
          break;
      }
    }
  }
}

// This and the colour setters that follow do not check dataType themselves; what happens to an
// unknown value is up to mCMSettings.
void GQXCPreferences::SetColorManagementEnabled(bool enabled, int32_t dataType) {
  mCMSettings.SetEnabled(enabled, dataType);
}
void GQXCPreferences::SetColorManagementSameAsSource(bool sameAsSource, int32_t dataType) {
  mCMSettings.SetSameAsSource(sameAsSource, dataType);
}
void GQXCPreferences::SetColorManagementSourceGray(const GPathName& path, int32_t dataType) {
  mCMSettings.SetSourceGray(path, dataType);
}
void GQXCPreferences::SetColorManagementTargetGray(const GPathName& path, int32_t dataType) {
  mCMSettings.SetTargetGray(path, dataType);
}
void GQXCPreferences::SetColorManagementSourceRGB(const GPathName& path, int32_t dataType) {
  mCMSettings.SetSourceRGB(path, dataType);
}
void GQXCPreferences::SetColorManagementTargetRGB(const GPathName& path, int32_t dataType) {
  mCMSettings.SetTargetRGB(path, dataType);
}
void GQXCPreferences::SetColorManagementSourceCMYK(const GPathName& path, int32_t dataType) {
  mCMSettings.SetSourceCMYK(path, dataType);
}
void GQXCPreferences::SetColorManagementTargetCMYK(const GPathName& path, int32_t dataType) {
  mCMSettings.SetTargetCMYK(path, dataType);
}
void GQXCPreferences::SetColorManagementSourceLab(const GPathName& path, int32_t dataType) {
  mCMSettings.SetSourceLab(path, dataType);
}
void GQXCPreferences::SetColorManagementTargetLab(const GPathName& path, int32_t dataType) {
  mCMSettings.SetTargetLab(path, dataType);
}
void GQXCPreferences::SetColorManagementRenderingIntent(int32_t intent, int32_t dataType) {
  mCMSettings.SetRenderingIntent(intent, dataType);
}
void GQXCPreferences::SetColorManagementOverrideSource(bool override, int32_t dataType) {
  mCMSettings.SetOverrideSource(override, dataType);
}
void GQXCPreferences::SetColorManagementOverrideTarget(bool override, int32_t dataType) {
  mCMSettings.SetOverrideTarget(override, dataType);
}
void GQXCPreferences::SetColorManagementEngineType(int32_t engineType, int32_t dataType) {
  mCMSettings.SetEngineType(engineType, dataType);
}

// Chooses the colour record for a data type, or logs the value under the caller's name and returns
// null. Callers must test for null before they read. The pointer leads into mCMSettings, so it
// must not be kept beyond the life of this object.
const GQXCColorManagementObject* GQXCPreferences::CheckedData(const char* location, int32_t dataType) const {
  if (dataType == Settings::kImageData) return &mCMSettings.GetImageData();
  if (dataType == Settings::kOtherData) return &mCMSettings.GetOtherData();
  GQXCLogSupport::LogIllegalValue(location, "inDataType", dataType);
  return nullptr;
}

bool GQXCPreferences::GetColorManagementEnabled(int32_t dataType) const {
  const GQXCColorManagementObject* data = CheckedData("GQXCPreferences::GetColorManagementEnabled", dataType);
  // The null test has to come first: it gives true for an illegal data type and keeps the right
  // side from reading through the null pointer.
  return data == nullptr || data->mEnabled;
}

bool GQXCPreferences::GetColorManagementSameAsSource(int32_t dataType) const {
  const GQXCColorManagementObject* data = CheckedData("GQXCPreferences::GetColorManagementSameAsSource", dataType);
  // An illegal data type counts as same-as-source, again without touching the null pointer.
  return data == nullptr || data->mSameAsSource;
}

// Generates one profile getter per use. Name is pasted into the method name and, as text, into the
// logged location: SourceGray yields GetColorManagementSourceGray, which reads mSourceGray. The
// getter returns a reference, so the fallback must be an object that outlives the call.
#define QXC_PROFILE_GETTER(Name, Member)                                                               \
  const GPathName& GQXCPreferences::GetColorManagement##Name(int32_t dataType) const {                \
    const GQXCColorManagementObject* data = CheckedData("GQXCPreferences::GetColorManagement" #Name, dataType); \
    return data == nullptr ? Settings::EmptyPath() : data->Member;                                   \
  }
// Each Name must match a getter declared in the class, and its Member must be the field for the
// same colour space and direction; a mismatched pair of existing names would still compile.
QXC_PROFILE_GETTER(SourceGray, mSourceGray)
QXC_PROFILE_GETTER(TargetGray, mTargetGray)
QXC_PROFILE_GETTER(SourceRGB, mSourceRGB)
QXC_PROFILE_GETTER(TargetRGB, mTargetRGB)
QXC_PROFILE_GETTER(SourceCMYK, mSourceCMYK)
QXC_PROFILE_GETTER(TargetCMYK, mTargetCMYK)
QXC_PROFILE_GETTER(SourceLab, mSourceLab)
QXC_PROFILE_GETTER(TargetLab, mTargetLab)
#undef QXC_PROFILE_GETTER

int32_t GQXCPreferences::GetColorManagementRenderingIntent(int32_t dataType) const {
  const GQXCColorManagementObject* data =
      CheckedData("GQXCPreferences::GetColorManagementRenderingIntent", dataType);
  // An illegal data type gives kObjectDefined, so the caller receives a value from the intent
  // enumeration and not a special error number.
  return data == nullptr ? static_cast<int32_t>(GQXCColorManagementObject::kObjectDefined) : data->mRenderingIntent;
}

bool GQXCPreferences::GetColorManagementOverrideSource(int32_t dataType) const {
  // GetData hands back a record for whatever value comes in, so unlike the getters above there is
  // no null case to handle.
  return mCMSettings.GetData(dataType).mOverrideSource;
}

bool GQXCPreferences::GetColorManagementOverrideTarget(int32_t dataType) const {
  return mCMSettings.GetData(dataType).mOverrideTarget;
}

int32_t GQXCPreferences::GetColorManagementEngineType(int32_t dataType) const {
  return mCMSettings.GetData(dataType).mEngineType;
}

// Copies through virtual calls on a finished object, so a subclass's overrides see the values one
// after another. There is no rollback: if a setter throws, the members before it are already
// changed. A member added to the class needs a line here and in Equals.
void GQXCPreferences::Assign(const GQXCPreferences& other) {
  if (this == &other) return;
  // The inherited personal information is copied by the base class, since the lines below cover
  // only the members of this class.
  GQXCUserInformation::Assign(other);
  SetTempProcessingFolder(other.mTempProcessingFolder);
  SetQuarantineBaseFolder(other.mQuarantineBaseFolder);
  SetLogFolder(other.mLogFolder);
  SetMeasurementUnit(other.mMeasurementUnit);
  SetLanguage(other.mLanguage);
  SetFoldersTimeCheck(other.mFoldersTimeCheck);
  SetProcessingDelay(other.mProcessingDelay);
  // The cleaning rules are copied value by value and not as one record, so that overrides of the
  // single setters are reached.
  const GQXCCleanUpData& clean = other.mCleanUpData;
  SetDeleteDaysCheck(clean.GetDeleteDaysCheck());
  SetDeleteDaysValue(clean.GetDeleteDaysValue());
  SetDeleteMBCheck(clean.GetDeleteMBCheck());
  SetDeleteMBValue(clean.GetDeleteMBValue());
  SetDeleteNumberCheck(clean.GetDeleteNumberCheck());
  SetDeleteNumberValue(clean.GetDeleteNumberValue());
  SetDeleteFileTypes(clean.GetDeleteFileTypes());
  SetDeleteEmptySubfoldersCheck(clean.GetDeleteEmptySubfoldersCheck());
  SetEventsDeleteDaysValue(other.mEventsDeleteDaysValue);
  SetHistoryDeleteDaysValue(other.mHistoryDeleteDaysValue);
  SetHistoryLogging(other.mHistoryLogging);
  SetHistoryLoggingDetailed(other.mHistoryLoggingDetailed);
  SetFontFolders(other.mFontFolders);
  // The colour settings travel as a whole. A subclass that overrides only a single colour setter,
  // such as SetColorManagementEnabled, is therefore not told of this copy; it must override this
  // setter too.
  SetColorManagementSettings(other.mCMSettings);
  SetSmtpServerName(other.GetSmtpServerName());
  SetSmtpServerPort(other.GetSmtpServerPort());
  SetSmtpUserName(other.GetSmtpUserName());
  SetSmtpPassword(other.GetSmtpPassword());
  SetAdminEmailAddress(other.mAdminEmailAddress);
  SetApplicationUpdateNotification(other.GetApplicationUpdateNotification());
  SetSendEmailUpdateNotification(other.GetSendEmailUpdateNotification());
  SetSendEmailChecked(other.GetSendEmailChecked());
  SetFileDoneWritingCheck(other.mFileDoneWritingCheck);
}

// Compares group by group and returns at the first difference, starting with the inherited part.
bool GQXCPreferences::Equals(const GQXCPreferences& other) const {
  if (!EqualsUserInformation(other)) return false;
  if (mTempProcessingFolder != other.mTempProcessingFolder || mQuarantineBaseFolder != other.mQuarantineBaseFolder ||
      mLogFolder != other.mLogFolder || mMeasurementUnit != other.mMeasurementUnit ||
      mLanguage != other.mLanguage || mFoldersTimeCheck != other.mFoldersTimeCheck ||
      mProcessingDelay != other.mProcessingDelay) {
    return false;
  }
  if (!mCleanUpData.Equals(other.mCleanUpData) || mEventsDeleteDaysValue != other.mEventsDeleteDaysValue ||
      mHistoryDeleteDaysValue != other.mHistoryDeleteDaysValue || mHistoryLogging != other.mHistoryLogging ||
      mHistoryLoggingDetailed != other.mHistoryLoggingDetailed) {
    return false;
  }
  // Font folders are compared by the table's own Equals, and the colour settings by their own
  // inequality operator.
  if (!mFontFolders.Equals(other.mFontFolders) || mCMSettings != other.mCMSettings) return false;
  return mSmtpSettings.Equals(other.mSmtpSettings) && mAdminEmailAddress == other.mAdminEmailAddress &&
         mAppUpdateSettings == other.mAppUpdateSettings && mFileDoneWritingCheck == other.mFileDoneWritingCheck;
}
