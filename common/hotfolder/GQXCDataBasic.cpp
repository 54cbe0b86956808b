/*
 * Holds the settings and result flags of a hot folder job: output folders, colour management,
 * reports, naming, mail and logging. The output folders are separate members, reached by a folder
 * type number through StorageOf and the table kStorage. Colour settings live in mCMSettings, with
 * one block for images and one for other data, chosen by a data type. An object can be copied in
 * three ways: the copy constructor and operator= copy the members directly, while Assign goes
 * through the setters. A new member therefore has to be added to each of the three. Illegal type
 * numbers are logged and answered with a fallback value; they raise nothing here.
 */
#include "common/hotfolder/GQXCDataBasic.h"

#include "common/log/GQXCLogSupport.h"
#include "common/settings/GQXCPreferences.h"

namespace {
// The two data types that CheckDataType accepts, under short names for the paired calls below.
constexpr int32_t kImage = GQXCColorManagementSettings::kImageData;
constexpr int32_t kOther = GQXCColorManagementSettings::kOtherData;
}  // namespace

// The position in this table is the storage index that StorageOf looks up, so the order here and
// the numbers in kIndex must change together. Each outcome has a log, an output and an original
// folder, in that order, except the last group: non-PDF files have no output folder. operator= and
// Assign walk the table, so a folder added here is copied by both, but the copy constructor names
// its folders one by one. If kOutputFolderCount were larger than the list, the remaining entries
// would be null member pointers.
GPathName GQXCDataBasic::*const GQXCDataBasic::kStorage[kOutputFolderCount] = {
    &GQXCDataBasic::mSuccessLogFolderPath,
    &GQXCDataBasic::mSuccessOutputFolderPath,
    &GQXCDataBasic::mSuccessOriginalFolderPath,
    &GQXCDataBasic::mErrorLogFolderPath,
    &GQXCDataBasic::mErrorOutputFolderPath,
    &GQXCDataBasic::mErrorOriginalFolderPath,
    &GQXCDataBasic::mFailureLogFolderPath,
    &GQXCDataBasic::mFailureOutputFolderPath,
    &GQXCDataBasic::mFailureOriginalFolderPath,
    &GQXCDataBasic::mNonCritFailureLogFolderPath,
    &GQXCDataBasic::mNonCritFailureOutputFolderPath,
    &GQXCDataBasic::mNonCritFailureOriginalFolderPath,
    &GQXCDataBasic::mFixLogFolderPath,
    &GQXCDataBasic::mFixOutputFolderPath,
    &GQXCDataBasic::mFixOriginalFolderPath,
    &GQXCDataBasic::mWarningLogFolderPath,
    &GQXCDataBasic::mWarningOutputFolderPath,
    &GQXCDataBasic::mWarningOriginalFolderPath,
    &GQXCDataBasic::mNonPDFLogFolderPath,
    &GQXCDataBasic::mNonPDFOriginalFolderPath,
};

// Sets the switches, result flags and choices to fixed starting values. The paths, strings and
// tables are not named here and begin as their own default constructors leave them. No result flag
// is set, so a new object claims neither success nor any kind of problem.
GQXCDataBasic::GQXCDataBasic()
    : mVouchedPDFSettings(kMakeDocumentVouched),
      mChangePdfProfileToHotFolderPdfProfile(true),
      mAllowRollbackToPreviousSession(false),
      mDocumentIsSuccessfullyProcessed(false),
      mDocumentGeneratedWarning(false),
      mDocumentGeneratedError(false),
      mDocumentGeneratedCritFail(false),
      mDocumentGeneratedNonCritFail(false),
      mDocumentGeneratedFixes(false),
      mDocumentWasNonPDF(false),
      mReportOutputFormat(kReportPDF),
      mMeasurementUnit(GQXCPreferences::kDefaultMeasurementUnit),
      mHistoryLogging(1),
      mHistoryLoggingDetailed(1),
      mOptimisation(kOptimiseSize) {}

// Each member is named by hand. One that is forgotten here would still compile and would silently
// start with its default value in the copy, so a new member needs a line here as well as in
// operator= and Assign.
GQXCDataBasic::GQXCDataBasic(const GQXCDataBasic& other)
    : mVouchedPDFSettings(other.mVouchedPDFSettings),
      mChangePdfProfileToHotFolderPdfProfile(other.mChangePdfProfileToHotFolderPdfProfile),
      mAllowRollbackToPreviousSession(other.mAllowRollbackToPreviousSession),
      mSessionComment(other.mSessionComment),
      mCMSettings(other.mCMSettings),
      mDocumentIsSuccessfullyProcessed(other.mDocumentIsSuccessfullyProcessed),
      mDocumentGeneratedWarning(other.mDocumentGeneratedWarning),
      mDocumentGeneratedError(other.mDocumentGeneratedError),
      mDocumentGeneratedCritFail(other.mDocumentGeneratedCritFail),
      mDocumentGeneratedNonCritFail(other.mDocumentGeneratedNonCritFail),
      mDocumentGeneratedFixes(other.mDocumentGeneratedFixes),
      mDocumentWasNonPDF(other.mDocumentWasNonPDF),
      mEmailConfig(other.mEmailConfig),
      mNotificationEmailName(other.mNotificationEmailName),
      mNotificationEmailAddress(other.mNotificationEmailAddress),
      mSuccessLogFolderPath(other.mSuccessLogFolderPath),
      mSuccessOutputFolderPath(other.mSuccessOutputFolderPath),
      mSuccessOriginalFolderPath(other.mSuccessOriginalFolderPath),
      mErrorLogFolderPath(other.mErrorLogFolderPath),
      mErrorOutputFolderPath(other.mErrorOutputFolderPath),
      mErrorOriginalFolderPath(other.mErrorOriginalFolderPath),
      mFailureLogFolderPath(other.mFailureLogFolderPath),
      mFailureOutputFolderPath(other.mFailureOutputFolderPath),
      mFailureOriginalFolderPath(other.mFailureOriginalFolderPath),
      mNonCritFailureLogFolderPath(other.mNonCritFailureLogFolderPath),
      mNonCritFailureOutputFolderPath(other.mNonCritFailureOutputFolderPath),
      mNonCritFailureOriginalFolderPath(other.mNonCritFailureOriginalFolderPath),
      mFixLogFolderPath(other.mFixLogFolderPath),
      mFixOutputFolderPath(other.mFixOutputFolderPath),
      mFixOriginalFolderPath(other.mFixOriginalFolderPath),
      mWarningLogFolderPath(other.mWarningLogFolderPath),
      mWarningOutputFolderPath(other.mWarningOutputFolderPath),
      mWarningOriginalFolderPath(other.mWarningOriginalFolderPath),
      mNonPDFLogFolderPath(other.mNonPDFLogFolderPath),
      mNonPDFOriginalFolderPath(other.mNonPDFOriginalFolderPath),
      mPdfProfile(other.mPdfProfile),
      mReportOutputFormat(other.mReportOutputFormat),
      mPdfReportLayoutPath(other.mPdfReportLayoutPath),
      mLanguage(other.mLanguage),
      mMeasurementUnit(other.mMeasurementUnit),
      mNamingConventions(other.mNamingConventions),
      mHistoryLogging(other.mHistoryLogging),
      mHistoryLoggingDetailed(other.mHistoryLoggingDetailed),
      mOptimisation(other.mOptimisation) {
  // The two tables start empty and are filled here with CopyFrom, the call that operator= uses for
  // them too.
  mFontFolderPaths.CopyFrom(other.mFontFolderPaths);
  mActionLists.CopyFrom(other.mActionLists);
}

// Writes the members directly and calls no setter, in contrast to Assign. The colour settings and
// naming conventions are copied as whole objects, so new fields inside them need no change here.
GQXCDataBasic& GQXCDataBasic::operator=(const GQXCDataBasic& other) {
  if (this == &other) return *this;
  mVouchedPDFSettings = other.mVouchedPDFSettings;
  mChangePdfProfileToHotFolderPdfProfile = other.mChangePdfProfileToHotFolderPdfProfile;
  mAllowRollbackToPreviousSession = other.mAllowRollbackToPreviousSession;
  mSessionComment = other.mSessionComment;
  mCMSettings = other.mCMSettings;
  mDocumentIsSuccessfullyProcessed = other.mDocumentIsSuccessfullyProcessed;
  mDocumentGeneratedWarning = other.mDocumentGeneratedWarning;
  mDocumentGeneratedError = other.mDocumentGeneratedError;
  mDocumentGeneratedCritFail = other.mDocumentGeneratedCritFail;
  mDocumentGeneratedNonCritFail = other.mDocumentGeneratedNonCritFail;
  mDocumentGeneratedFixes = other.mDocumentGeneratedFixes;
  mDocumentWasNonPDF = other.mDocumentWasNonPDF;
  mEmailConfig = other.mEmailConfig;
  mNotificationEmailName = other.mNotificationEmailName;
  mNotificationEmailAddress = other.mNotificationEmailAddress;
  // One pass over kStorage copies all the output folders, so they need no lines of their own.
  for (GPathName GQXCDataBasic::*folder : kStorage) this->*folder = other.*folder;
  mFontFolderPaths.CopyFrom(other.mFontFolderPaths);
  mPdfProfile = other.mPdfProfile;
  mActionLists.CopyFrom(other.mActionLists);
  mReportOutputFormat = other.mReportOutputFormat;
  mPdfReportLayoutPath = other.mPdfReportLayoutPath;
  mLanguage = other.mLanguage;
  mMeasurementUnit = other.mMeasurementUnit;
  mNamingConventions = other.mNamingConventions;
  mHistoryLogging = other.mHistoryLogging;
  mHistoryLoggingDetailed = other.mHistoryLoggingDetailed;
  mOptimisation = other.mOptimisation;
  return *this;
}

GQXCDataBasic::~GQXCDataBasic() = default;

// Gives the getters something to return by reference when the type is illegal. The object must
// outlive the call, so it is a static, made on first use and shared by all callers and all
// instances.
const GPathName& GQXCDataBasic::EmptyPath() {
  static const GPathName empty;
  return empty;
}

// Turns a folder type into a pointer to the member that holds its path, or null when the type
// names none. Types and storage are ordered differently: in the first groups type 0 is the output
// folder and type 1 the log folder, while storage puts the log first. Type 3 gives index 4, the
// error output folder, and type 18 gives index 10, the non-critical failure output folder.
GPathName GQXCDataBasic::*GQXCDataBasic::StorageOf(int32_t folderType) {
  // Folder type to storage index; -1 marks the gap at 15.
  static const int kIndex[21] = {1, 0, 2, 4, 3, 5, 7, 6, 8, 13, 12, 14, 16, 15, 17, -1, 18, 19, 10, 9, 11};
  // The range tests stand first because they keep the table lookup after them in bounds. The table
  // has 21 entries, so 20 is the last legal type; -1, 15 and 21 all give null.
  if (folderType < 0 || folderType > 20 || kIndex[folderType] < 0) return nullptr;
  return kStorage[kIndex[folderType]];
}

// The result refers to the member itself, so it shows later changes by SetFolderPath and must not
// be used after the object is gone. An illegal type, such as 15, is logged and gives the shared
// empty path, which the caller cannot tell from a folder that is not set.
const GPathName& GQXCDataBasic::GetFolderPath(int32_t folderType) const {
  GPathName GQXCDataBasic::*folder = StorageOf(folderType);
  if (folder == nullptr) {
    GQXCLogSupport::LogIllegalValue("GQXCDataBasic::GetFolderPath", "inFolder", folderType);
    return EmptyPath();
  }
  return this->*folder;
}

// An illegal type is logged and changes nothing; the caller is not told, since there is no return
// value.
void GQXCDataBasic::SetFolderPath(int32_t folderType, const GPathName& path) {
  GPathName GQXCDataBasic::*folder = StorageOf(folderType);
  if (folder == nullptr) {
    GQXCLogSupport::LogIllegalValue("GQXCDataBasic::SetFolderPath", "inFolder", folderType);
    return;
  }
  this->*folder = path;
}

// Takes the settings apart and passes each field to its own setter, first for images and then for
// other data. It does not assign mCMSettings as a whole, so a field added to
// GQXCColorManagementObject needs a pair of calls here. Without them Assign, which comes through
// here, would leave the field behind, while operator= would still copy it.
void GQXCDataBasic::SetColorManagementSettings(const GQXCColorManagementSettings& settings) {
  // A copy: the source may be this object's own settings, which the steps below change.
  const GQXCColorManagementSettings source(settings);
  const GQXCColorManagementObject& image = source.GetImageData();
  const GQXCColorManagementObject& other = source.GetOtherData();
  SetColorManagementObjectType(source.GetObjectType());
  SetColorManagementEnabled(image.mEnabled, kImage);
  SetColorManagementEnabled(other.mEnabled, kOther);
  SetColorManagementSameAsSource(image.mSameAsSource, kImage);
  SetColorManagementSameAsSource(other.mSameAsSource, kOther);
  SetColorManagementSourceGray(image.mSourceGray, kImage);
  SetColorManagementSourceGray(other.mSourceGray, kOther);
  SetColorManagementTargetGray(image.mTargetGray, kImage);
  SetColorManagementTargetGray(other.mTargetGray, kOther);
  SetColorManagementSourceRGB(image.mSourceRGB, kImage);
  SetColorManagementSourceRGB(other.mSourceRGB, kOther);
  SetColorManagementTargetRGB(image.mTargetRGB, kImage);
  SetColorManagementTargetRGB(other.mTargetRGB, kOther);
  SetColorManagementSourceCMYK(image.mSourceCMYK, kImage);
  SetColorManagementSourceCMYK(other.mSourceCMYK, kOther);
  SetColorManagementTargetCMYK(image.mTargetCMYK, kImage);
  SetColorManagementTargetCMYK(other.mTargetCMYK, kOther);
  SetColorManagementSourceLab(image.mSourceLab, kImage);
  SetColorManagementSourceLab(other.mSourceLab, kOther);
  SetColorManagementTargetLab(image.mTargetLab, kImage);
  SetColorManagementTargetLab(other.mTargetLab, kOther);
  SetColorManagementRenderingIntent(image.mRenderingIntent, kImage);
  SetColorManagementRenderingIntent(other.mRenderingIntent, kOther);
  SetColorManagementOverrideSource(image.mOverrideSource, kImage);
  SetColorManagementOverrideSource(other.mOverrideSource, kOther);
  SetColorManagementOverrideTarget(image.mOverrideTarget, kImage);
  SetColorManagementOverrideTarget(other.mOverrideTarget, kOther);
  SetColorManagementEngineType(image.mEngineType, kImage);
  SetColorManagementEngineType(other.mEngineType, kOther);
}

// The setters from here on pass the value and the data type straight to mCMSettings, without
// CheckDataType. The object type has no data type, as it belongs to the settings as a whole and
// not to one of the two blocks.
void GQXCDataBasic::SetColorManagementObjectType(int32_t objectType) { mCMSettings.SetObjectType(objectType); }
void GQXCDataBasic::SetColorManagementEnabled(bool enabled, int32_t dataType) {
  mCMSettings.SetEnabled(enabled, dataType);
}
void GQXCDataBasic::SetColorManagementSameAsSource(bool sameAsSource, int32_t dataType) {
  mCMSettings.SetSameAsSource(sameAsSource, dataType);
}
void GQXCDataBasic::SetColorManagementSourceGray(const GPathName& path, int32_t dataType) {
  mCMSettings.SetSourceGray(path, dataType);
}
void GQXCDataBasic::SetColorManagementTargetGray(const GPathName& path, int32_t dataType) {
  mCMSettings.SetTargetGray(path, dataType);
}
void GQXCDataBasic::SetColorManagementSourceRGB(const GPathName& path, int32_t dataType) {
  mCMSettings.SetSourceRGB(path, dataType);
}
void GQXCDataBasic::SetColorManagementTargetRGB(const GPathName& path, int32_t dataType) {
  mCMSettings.SetTargetRGB(path, dataType);
}
void GQXCDataBasic::SetColorManagementSourceCMYK(const GPathName& path, int32_t dataType) {
  mCMSettings.SetSourceCMYK(path, dataType);
}
void GQXCDataBasic::SetColorManagementTargetCMYK(const GPathName& path, int32_t dataType) {
  mCMSettings.SetTargetCMYK(path, dataType);
}
void GQXCDataBasic::SetColorManagementSourceLab(const GPathName& path, int32_t dataType) {
  mCMSettings.SetSourceLab(path, dataType);
}
void GQXCDataBasic::SetColorManagementTargetLab(const GPathName& path, int32_t dataType) {
  mCMSettings.SetTargetLab(path, dataType);
}
void GQXCDataBasic::SetColorManagementRenderingIntent(int32_t intent, int32_t dataType) {
  mCMSettings.SetRenderingIntent(intent, dataType);
}
void GQXCDataBasic::SetColorManagementOverrideSource(bool value, int32_t dataType) {
  mCMSettings.SetOverrideSource(value, dataType);
}
void GQXCDataBasic::SetColorManagementOverrideTarget(bool value, int32_t dataType) {
  mCMSettings.SetOverrideTarget(value, dataType);
}
void GQXCDataBasic::SetColorManagementEngineType(int32_t engineType, int32_t dataType) {
  mCMSettings.SetEngineType(engineType, dataType);
}

// Naming conventions and the handling of subfolders are both kept in mNamingConventions, so
// operator= copies them together, while Assign has to set them separately.
void GQXCDataBasic::SetNamingConvention(int kind, const GString& convention) {
  mNamingConventions.SetNamingConvention(kind, convention);
}
void GQXCDataBasic::SetSubFolderHandling(int32_t handling) { mNamingConventions.SetSubFolderHandling(handling); }

// Copies the same data as operator=, but through the setters, so that whatever a setter does
// besides storing its value happens here too. Assigning an object to itself returns at once. A
// member that is added to the class needs its setter call here.
void GQXCDataBasic::Assign(const GQXCDataBasic& other) {
  if (this == &other) return;
  SetVouchedPDFSettings(other.mVouchedPDFSettings);
  SetChangePdfProfileToHotFolderPdfProfile(other.mChangePdfProfileToHotFolderPdfProfile);
  SetAllowRollbackToPreviousSession(other.mAllowRollbackToPreviousSession);
  SetSessionComment(other.mSessionComment);
  SetColorManagementSettings(other.mCMSettings);
  SetDocumentIsSuccessfullyProcessed(other.mDocumentIsSuccessfullyProcessed);
  SetDocumentGeneratedWarning(other.mDocumentGeneratedWarning);
  SetDocumentGeneratedError(other.mDocumentGeneratedError);
  SetDocumentGeneratedCritFail(other.mDocumentGeneratedCritFail);
  SetDocumentGeneratedNonCritFail(other.mDocumentGeneratedNonCritFail);
  SetDocumentGeneratedFixes(other.mDocumentGeneratedFixes);
  SetDocumentWasNonPDF(other.mDocumentWasNonPDF);
  SetEmailConfig(other.mEmailConfig);
  SetNotificationEmailName(other.mNotificationEmailName);
  SetNotificationEmailAddress(other.mNotificationEmailAddress);
  // The folders are the exception: they are written directly through kStorage and not through
  // SetFolderPath, which takes a folder type and not a storage index.
  for (GPathName GQXCDataBasic::*folder : kStorage) this->*folder = other.*folder;
  SetFontFolderPaths(other.mFontFolderPaths);
  SetPdfProfile(other.mPdfProfile);
  SetActionLists(other.mActionLists);
  SetReportOutputFormat(other.mReportOutputFormat);
  SetPdfReportLayoutPath(other.mPdfReportLayoutPath);
  SetLanguage(other.mLanguage);
  SetMeasurementUnit(other.mMeasurementUnit);
  // Runs from kOriginal to kReportXML, both included, so the kinds between them must stay
  // consecutive numbers. A kind added outside this range would not be copied here, although
  // operator= would copy it with the whole object.
  for (int kind = GQXCNamingConventions::kOriginal; kind <= GQXCNamingConventions::kReportXML; ++kind)
    SetNamingConvention(kind, other.mNamingConventions.GetNamingConvention(kind));
  SetSubFolderHandling(other.mNamingConventions.GetSubFolderHandling());
  SetHistoryLogging(other.mHistoryLogging);
  SetHistoryLoggingDetailed(other.mHistoryLoggingDetailed);
  SetOptimisation(other.mOptimisation);
}

// Lets a getter refuse a data type before it reaches GetData. The location is the name of the
// calling method, so that the log shows which getter received the bad value. After false the
// caller must return its own fallback.
bool GQXCDataBasic::CheckDataType(const char* location, int32_t dataType) {
  if (dataType == kImage || dataType == kOther) return true;
  GQXCLogSupport::LogIllegalValue(location, "inDataType", dataType);
  return false;
}

// With an illegal data type the answer is true, and the same holds for
// GetColorManagementSameAsSource. A true from either is therefore no proof that the setting was
// ever read; only the log shows the difference.
bool GQXCDataBasic::GetColorManagementEnabled(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementEnabled", dataType)) return true;
  return mCMSettings.GetData(dataType).mEnabled;
}
bool GQXCDataBasic::GetColorManagementSameAsSource(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementSameAsSource", dataType)) return true;
  return mCMSettings.GetData(dataType).mSameAsSource;
}
// This and the other profile getters return a reference into mCMSettings, which a later setter
// call can change under the caller. An illegal data type gives the shared empty path.
const GPathName& GQXCDataBasic::GetColorManagementSourceGray(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementSourceGray", dataType)) return EmptyPath();
  return mCMSettings.GetData(dataType).mSourceGray;
}
const GPathName& GQXCDataBasic::GetColorManagementTargetGray(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementTargetGray", dataType)) return EmptyPath();
  return mCMSettings.GetData(dataType).mTargetGray;
}
const GPathName& GQXCDataBasic::GetColorManagementSourceRGB(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementSourceRGB", dataType)) return EmptyPath();
  return mCMSettings.GetData(dataType).mSourceRGB;
}
const GPathName& GQXCDataBasic::GetColorManagementTargetRGB(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementTargetRGB", dataType)) return EmptyPath();
  return mCMSettings.GetData(dataType).mTargetRGB;
}
const GPathName& GQXCDataBasic::GetColorManagementSourceCMYK(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementSourceCMYK", dataType)) return EmptyPath();
  return mCMSettings.GetData(dataType).mSourceCMYK;
}
const GPathName& GQXCDataBasic::GetColorManagementTargetCMYK(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementTargetCMYK", dataType)) return EmptyPath();
  return mCMSettings.GetData(dataType).mTargetCMYK;
}
const GPathName& GQXCDataBasic::GetColorManagementSourceLab(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementSourceLab", dataType)) return EmptyPath();
  return mCMSettings.GetData(dataType).mSourceLab;
}
const GPathName& GQXCDataBasic::GetColorManagementTargetLab(int32_t dataType) const {
  if (!CheckDataType("GQXCDataBasic::GetColorManagementTargetLab", dataType)) return EmptyPath();
  return mCMSettings.GetData(dataType).mTargetLab;
}
int32_t GQXCDataBasic::GetColorManagementRenderingIntent(int32_t dataType) const {
  // The fallback is kObjectDefined, a regular value of the intent, so a caller can use it without
  // a special case.
  if (!CheckDataType("GQXCDataBasic::GetColorManagementRenderingIntent", dataType))
    return GQXCColorManagementObject::kObjectDefined;
  return mCMSettings.GetData(dataType).mRenderingIntent;
}
bool GQXCDataBasic::GetColorManagementOverrideSource(int32_t dataType) const {
  return mCMSettings.GetData(dataType).mOverrideSource;
}
bool GQXCDataBasic::GetColorManagementOverrideTarget(int32_t dataType) const {
  return mCMSettings.GetData(dataType).mOverrideTarget;
}
int32_t GQXCDataBasic::GetColorManagementEngineType(int32_t dataType) const {
  return mCMSettings.GetData(dataType).mEngineType;
}

void GQXCDataBasic::AddFontFolderPath(const GPathName& path) {
  // The path passed in may be an element of this same table, for instance when an entry is
  // doubled. The copy keeps its value intact while Append changes the table. Nothing looks for
  // duplicates, so adding a path twice leaves two entries.
  const GPathName copy(path);
  mFontFolderPaths.Append(copy);
}
void GQXCDataBasic::RemoveFontFolderPath(int index) { mFontFolderPaths.RemoveAt(index); }
void GQXCDataBasic::AddActionList(const GPathName& path) {
  // Copied first for the same reason as in AddFontFolderPath: the path may come from mActionLists
  // itself.
  const GPathName copy(path);
  mActionLists.Append(copy);
}
void GQXCDataBasic::RemoveActionList(int index) { mActionLists.RemoveAt(index); }

// Moves one entry so that it ends at index to, and the entries between the two places shift by
// one. With A, B, C, moving 0 to 2 gives B, C, A, and moving 2 to 0 gives C, A, B.
void GQXCDataBasic::MoveActionList(int from, int to) {
  const int count = mActionLists.Count();
  // Both indexes must name existing entries; otherwise the list stays as it is and nothing is
  // logged. An empty list has a count of 0, so each call on it ends here.
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  // A copy and not a reference, because RemoveAt takes the entry out of the table before it is
  // inserted again.
  const GPathName moved(mActionLists[from]);
  mActionLists.RemoveAt(from);
  // The index to is not adjusted for the removal, since it means the final position. In a list of
  // three, to is at most 2, which is the end of the two entries left, so the insertion stays in
  // range.
  mActionLists.Insert(to, moved);
}
