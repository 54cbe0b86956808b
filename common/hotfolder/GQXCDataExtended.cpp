/*
 * Extends the hot folder settings with an input folder, a relative flag per folder, and rules that
 * let some folders follow others. With the default behaviours, writing a success folder also
 * writes the matching warning, fix and non-critical failure folders, and writing an error folder
 * also writes the failure folder; the setters of the relative flags pass their value on in the
 * same way. Access by folder type skips these rules and touches one path. Separately,
 * GetEffectiveColorManagementSettings merges the folder's own colour settings with the global
 * ones.
 */
#include "common/hotfolder/GQXCDataExtended.h"

#include "common/log/GQXCLogSupport.h"

namespace {
// The data type given to FillEmptyProfiles must match the global record passed with it, or image
// profiles would end up in the record for other objects.
constexpr int32_t kImage = GQXCColorManagementSettings::kImageData;
constexpr int32_t kOther = GQXCColorManagementSettings::kOtherData;

// Fills the empty profiles of one record of out from the same record of the global settings.
void FillEmptyProfiles(const GQXCColorManagementObject& global, int32_t dataType, GQXCColorManagementSettings& out) {
  using Object = GQXCColorManagementObject;
  using Setter = void (GQXCColorManagementSettings::*)(const GPathName&, int32_t);
  // Pairs the field to test with the setter that fills it. Both must name the same profile, or an
  // empty one would cause a different one to be overwritten.
  struct Profile {
    GPathName Object::*member;
    Setter setter;
  };
  // Sources and targets are separate tables because same-as-source ends the work between them.
  static const Profile kSources[] = {{&Object::mSourceGray, &GQXCColorManagementSettings::SetSourceGray},
                                     {&Object::mSourceRGB, &GQXCColorManagementSettings::SetSourceRGB},
                                     {&Object::mSourceCMYK, &GQXCColorManagementSettings::SetSourceCMYK},
                                     {&Object::mSourceLab, &GQXCColorManagementSettings::SetSourceLab}};
  static const Profile kTargets[] = {{&Object::mTargetGray, &GQXCColorManagementSettings::SetTargetGray},
                                     {&Object::mTargetRGB, &GQXCColorManagementSettings::SetTargetRGB},
                                     {&Object::mTargetCMYK, &GQXCColorManagementSettings::SetTargetCMYK},
                                     {&Object::mTargetLab, &GQXCColorManagementSettings::SetTargetLab}};
  for (const Profile& p : kSources) {
    // Only an empty profile is replaced: with an RGB source set and the gray one empty, gray comes
    // from global and RGB stays. The parentheses are needed because the call of IsEmpty would
    // otherwise bind before .* does.
    if ((out.GetData(dataType).*p.member).IsEmpty()) (out.*p.setter)(global.*p.member, dataType);
  }
  // With same-as-source on, the targets stay as they are, empty ones included; filling them could
  // give the record targets that differ from its sources.
  if (out.GetData(dataType).mSameAsSource) return;
  for (const Profile& p : kTargets) {
    // The record is read again for each profile, so the test sees whatever an earlier setter call
    // has stored.
    if ((out.GetData(dataType).*p.member).IsEmpty()) (out.*p.setter)(global.*p.member, dataType);
  }
}
}  // namespace

// Runs parallel to kStorage: RelativeFlagOf finds a path's position there and reads the flag at
// the same position here, so both tables must keep one order. The flag of kSuccessOutput (type 0)
// stands at index 1. With too few entries the array still compiles but ends in null member
// pointers, which operator= would then dereference.
bool GQXCDataExtended::*const GQXCDataExtended::kRelativeStorage[kOutputFolderCount] = {
    &GQXCDataExtended::mIsRelativeSuccessLogFolderPath,
    &GQXCDataExtended::mIsRelativeSuccessOutputFolderPath,
    &GQXCDataExtended::mIsRelativeSuccessOriginalFolderPath,
    &GQXCDataExtended::mIsRelativeErrorLogFolderPath,
    &GQXCDataExtended::mIsRelativeErrorOutputFolderPath,
    &GQXCDataExtended::mIsRelativeErrorOriginalFolderPath,
    &GQXCDataExtended::mIsRelativeFailureLogFolderPath,
    &GQXCDataExtended::mIsRelativeFailureOutputFolderPath,
    &GQXCDataExtended::mIsRelativeFailureOriginalFolderPath,
    &GQXCDataExtended::mIsRelativeNonCritFailureLogFolderPath,
    &GQXCDataExtended::mIsRelativeNonCritFailureOutputFolderPath,
    &GQXCDataExtended::mIsRelativeNonCritFailureOriginalFolderPath,
    &GQXCDataExtended::mIsRelativeFixLogFolderPath,
    &GQXCDataExtended::mIsRelativeFixOutputFolderPath,
    &GQXCDataExtended::mIsRelativeFixOriginalFolderPath,
    &GQXCDataExtended::mIsRelativeWarningLogFolderPath,
    &GQXCDataExtended::mIsRelativeWarningOutputFolderPath,
    &GQXCDataExtended::mIsRelativeWarningOriginalFolderPath,
    &GQXCDataExtended::mIsRelativeNonPDFLogFolderPath,
    &GQXCDataExtended::mIsRelativeNonPDFOriginalFolderPath,
};

// A new definition starts inactive with both follow rules switched on, so setting its success and
// error folders is enough to give the warning, fix and both failure groups their paths.
GQXCDataExtended::GQXCDataExtended()
    : mOverrideGeneralColorSettings(false),
      mIsRelativeInputFolderPath(false),
      mIsRelativeSuccessLogFolderPath(false),
      mIsRelativeSuccessOutputFolderPath(false),
      mIsRelativeSuccessOriginalFolderPath(false),
      mIsRelativeErrorLogFolderPath(false),
      mIsRelativeErrorOutputFolderPath(false),
      mIsRelativeErrorOriginalFolderPath(false),
      mIsRelativeFailureLogFolderPath(false),
      mIsRelativeFailureOutputFolderPath(false),
      mIsRelativeFailureOriginalFolderPath(false),
      mIsRelativeNonCritFailureLogFolderPath(false),
      mIsRelativeNonCritFailureOutputFolderPath(false),
      mIsRelativeNonCritFailureOriginalFolderPath(false),
      mIsRelativeFixLogFolderPath(false),
      mIsRelativeFixOutputFolderPath(false),
      mIsRelativeFixOriginalFolderPath(false),
      mIsRelativeWarningLogFolderPath(false),
      mIsRelativeWarningOutputFolderPath(false),
      mIsRelativeWarningOriginalFolderPath(false),
      mIsRelativeNonPDFLogFolderPath(false),
      mIsRelativeNonPDFOriginalFolderPath(false),
      mWarningFixFoldersBehavior(kWarningFixUseSuccess),
      mErrorFoldersBehavior(kErrorIsTemplate),
      mActive(false),
      mPriority(kPriorityNormal),
      mRemoveEmptyFolders(false),
      mNrOfPendingFiles(0),
      mStatus(kStateUnknown),
      mProcessingState(kProcessingStateIdle) {}

// Copies fields directly and not through the setters, so a follower whose path differs from its
// success or error folder keeps that path in the copy. A new member has to be added here and in
// operator=.
GQXCDataExtended::GQXCDataExtended(const GQXCDataExtended& other)
    : GQXCDataBasic(other),
      mOverrideGeneralColorSettings(other.mOverrideGeneralColorSettings),
      mBaseFolderPath(other.mBaseFolderPath),
      mInputFolderPath(other.mInputFolderPath),
      mIsRelativeInputFolderPath(other.mIsRelativeInputFolderPath),
      mIsRelativeSuccessLogFolderPath(other.mIsRelativeSuccessLogFolderPath),
      mIsRelativeSuccessOutputFolderPath(other.mIsRelativeSuccessOutputFolderPath),
      mIsRelativeSuccessOriginalFolderPath(other.mIsRelativeSuccessOriginalFolderPath),
      mIsRelativeErrorLogFolderPath(other.mIsRelativeErrorLogFolderPath),
      mIsRelativeErrorOutputFolderPath(other.mIsRelativeErrorOutputFolderPath),
      mIsRelativeErrorOriginalFolderPath(other.mIsRelativeErrorOriginalFolderPath),
      mIsRelativeFailureLogFolderPath(other.mIsRelativeFailureLogFolderPath),
      mIsRelativeFailureOutputFolderPath(other.mIsRelativeFailureOutputFolderPath),
      mIsRelativeFailureOriginalFolderPath(other.mIsRelativeFailureOriginalFolderPath),
      mIsRelativeNonCritFailureLogFolderPath(other.mIsRelativeNonCritFailureLogFolderPath),
      mIsRelativeNonCritFailureOutputFolderPath(other.mIsRelativeNonCritFailureOutputFolderPath),
      mIsRelativeNonCritFailureOriginalFolderPath(other.mIsRelativeNonCritFailureOriginalFolderPath),
      mIsRelativeFixLogFolderPath(other.mIsRelativeFixLogFolderPath),
      mIsRelativeFixOutputFolderPath(other.mIsRelativeFixOutputFolderPath),
      mIsRelativeFixOriginalFolderPath(other.mIsRelativeFixOriginalFolderPath),
      mIsRelativeWarningLogFolderPath(other.mIsRelativeWarningLogFolderPath),
      mIsRelativeWarningOutputFolderPath(other.mIsRelativeWarningOutputFolderPath),
      mIsRelativeWarningOriginalFolderPath(other.mIsRelativeWarningOriginalFolderPath),
      mIsRelativeNonPDFLogFolderPath(other.mIsRelativeNonPDFLogFolderPath),
      mIsRelativeNonPDFOriginalFolderPath(other.mIsRelativeNonPDFOriginalFolderPath),
      mWarningFixFoldersBehavior(other.mWarningFixFoldersBehavior),
      mErrorFoldersBehavior(other.mErrorFoldersBehavior),
      mName(other.mName),
      mDescription(other.mDescription),
      mActive(other.mActive),
      mPriority(other.mPriority),
      mRemoveEmptyFolders(other.mRemoveEmptyFolders),
      mNrOfPendingFiles(other.mNrOfPendingFiles),
      mStatus(other.mStatus),
      mProcessingState(other.mProcessingState) {
  // The two tables are absent from the initialiser list, so they start out empty and are filled
  // here with CopyFrom.
  mErrorStringIDs.CopyFrom(other.mErrorStringIDs);
  mWarningStringIDs.CopyFrom(other.mWarningStringIDs);
}

GQXCDataExtended& GQXCDataExtended::operator=(const GQXCDataExtended& other) {
  // Self-assignment leaves here, before CopyFrom could be asked to copy a table onto itself.
  if (this == &other) return *this;
  GQXCDataBasic::operator=(other);
  mOverrideGeneralColorSettings = other.mOverrideGeneralColorSettings;
  mBaseFolderPath = other.mBaseFolderPath;
  mInputFolderPath = other.mInputFolderPath;
  mIsRelativeInputFolderPath = other.mIsRelativeInputFolderPath;
  // Covers the twenty output folder flags; the input folder's flag is not in the table and is
  // copied on its own above.
  for (bool GQXCDataExtended::*flag : kRelativeStorage) this->*flag = other.*flag;
  // Both behaviours are assigned directly. Their setters would copy the success and error paths
  // over the followers and so lose paths that were set individually in other.
  mWarningFixFoldersBehavior = other.mWarningFixFoldersBehavior;
  mErrorFoldersBehavior = other.mErrorFoldersBehavior;
  mName = other.mName;
  mDescription = other.mDescription;
  mActive = other.mActive;
  mPriority = other.mPriority;
  mRemoveEmptyFolders = other.mRemoveEmptyFolders;
  mNrOfPendingFiles = other.mNrOfPendingFiles;
  mStatus = other.mStatus;
  mProcessingState = other.mProcessingState;
  mErrorStringIDs.CopyFrom(other.mErrorStringIDs);
  mWarningStringIDs.CopyFrom(other.mWarningStringIDs);
  return *this;
}

GQXCDataExtended::~GQXCDataExtended() = default;

// The input folder must be caught here, as the base class has no storage for it and would treat 21
// as a bad type.
const GPathName& GQXCDataExtended::GetFolderPath(int32_t folderType) const {
  if (folderType == kInputFolder) return mInputFolderPath;
  return GQXCDataBasic::GetFolderPath(folderType);
}

// Writes just the named path, even for success and error types: the base version is called by its
// qualified name and no follow rule is consulted.
void GQXCDataExtended::SetFolderPath(int32_t folderType, const GPathName& path) {
  if (folderType == kInputFolder) {
    mInputFolderPath = path;
    return;
  }
  GQXCDataBasic::SetFolderPath(folderType, path);
}

// The copy keeps one value for all four folders, even if path refers to a field that one of the
// calls below changes. The qualified base call stores the path without calling this override
// again, while the followers go through their virtual setters. Non-critical failure belongs to the
// success group, not to the error group.
void GQXCDataExtended::SetSuccessLogFolderPath(const GPathName& path) {
  const GPathName value(path);
  GQXCDataBasic::SetSuccessLogFolderPath(value);
  if (mWarningFixFoldersBehavior != kWarningFixUseSuccess) return;
  SetWarningLogFolderPath(value);
  SetFixLogFolderPath(value);
  SetNonCritFailureLogFolderPath(value);
}

// Only the failure folder follows error, under its own behaviour value, so the two follow rules
// can be switched separately.
void GQXCDataExtended::SetErrorLogFolderPath(const GPathName& path) {
  const GPathName value(path);
  GQXCDataBasic::SetErrorLogFolderPath(value);
  if (mErrorFoldersBehavior == kErrorIsTemplate) SetFailureLogFolderPath(value);
}

// Uses the same rule as the path setter. Path and flag are set by separate calls, so a caller who
// changes a success folder has to set both for the followers to agree with it. A bool passed by
// value needs no protective copy.
void GQXCDataExtended::SetIsRelativeSuccessLogFolderPath(bool value) {
  mIsRelativeSuccessLogFolderPath = value;
  if (mWarningFixFoldersBehavior != kWarningFixUseSuccess) return;
  SetIsRelativeWarningLogFolderPath(value);
  SetIsRelativeFixLogFolderPath(value);
  SetIsRelativeNonCritFailureLogFolderPath(value);
}

void GQXCDataExtended::SetIsRelativeErrorLogFolderPath(bool value) {
  mIsRelativeErrorLogFolderPath = value;
  if (mErrorFoldersBehavior == kErrorIsTemplate) SetIsRelativeFailureLogFolderPath(value);
}

// Follows the log version step by step; the three kinds of folder are handled apart, so a new
// output path leaves the log and original folders of the followers alone.
void GQXCDataExtended::SetSuccessOutputFolderPath(const GPathName& path) {
  const GPathName value(path);
  GQXCDataBasic::SetSuccessOutputFolderPath(value);
  if (mWarningFixFoldersBehavior != kWarningFixUseSuccess) return;
  SetWarningOutputFolderPath(value);
  SetFixOutputFolderPath(value);
  SetNonCritFailureOutputFolderPath(value);
}

void GQXCDataExtended::SetErrorOutputFolderPath(const GPathName& path) {
  const GPathName value(path);
  GQXCDataBasic::SetErrorOutputFolderPath(value);
  if (mErrorFoldersBehavior == kErrorIsTemplate) SetFailureOutputFolderPath(value);
}

// Any behaviour other than kWarningFixUseSuccess ends the work here, with the followers' flags
// unchanged.
void GQXCDataExtended::SetIsRelativeSuccessOutputFolderPath(bool value) {
  mIsRelativeSuccessOutputFolderPath = value;
  if (mWarningFixFoldersBehavior != kWarningFixUseSuccess) return;
  SetIsRelativeWarningOutputFolderPath(value);
  SetIsRelativeFixOutputFolderPath(value);
  SetIsRelativeNonCritFailureOutputFolderPath(value);
}

void GQXCDataExtended::SetIsRelativeErrorOutputFolderPath(bool value) {
  mIsRelativeErrorOutputFolderPath = value;
  if (mErrorFoldersBehavior == kErrorIsTemplate) SetIsRelativeFailureOutputFolderPath(value);
}

// Overwrites whatever the three followers held before, so a follower that should differ has to be
// set after this call or with the behaviour switched off.
void GQXCDataExtended::SetSuccessOriginalFolderPath(const GPathName& path) {
  const GPathName value(path);
  GQXCDataBasic::SetSuccessOriginalFolderPath(value);
  if (mWarningFixFoldersBehavior != kWarningFixUseSuccess) return;
  SetWarningOriginalFolderPath(value);
  SetFixOriginalFolderPath(value);
  SetNonCritFailureOriginalFolderPath(value);
}

void GQXCDataExtended::SetErrorOriginalFolderPath(const GPathName& path) {
  const GPathName value(path);
  GQXCDataBasic::SetErrorOriginalFolderPath(value);
  if (mErrorFoldersBehavior == kErrorIsTemplate) SetFailureOriginalFolderPath(value);
}

void GQXCDataExtended::SetIsRelativeSuccessOriginalFolderPath(bool value) {
  mIsRelativeSuccessOriginalFolderPath = value;
  if (mWarningFixFoldersBehavior != kWarningFixUseSuccess) return;
  SetIsRelativeWarningOriginalFolderPath(value);
  SetIsRelativeFixOriginalFolderPath(value);
  SetIsRelativeNonCritFailureOriginalFolderPath(value);
}

void GQXCDataExtended::SetIsRelativeErrorOriginalFolderPath(bool value) {
  mIsRelativeErrorOriginalFolderPath = value;
  if (mErrorFoldersBehavior == kErrorIsTemplate) SetIsRelativeFailureOriginalFolderPath(value);
}

// Switching the rule on copies the success paths at once, so the nine follower paths match without
// waiting for the next success setter. Switching it off changes no path: the followers keep their
// last values and can then be set freely. The behaviour is stored unchecked, and any unknown value
// counts as off.
void GQXCDataExtended::SetWarningFixFoldersBehavior(int32_t behavior) {
  mWarningFixFoldersBehavior = behavior;
  if (behavior != kWarningFixUseSuccess) return;
  // Copies, as the setters below may be overridden and must not see the success paths change.
  const GPathName log(GetSuccessLogFolderPath());
  const GPathName output(GetSuccessOutputFolderPath());
  const GPathName original(GetSuccessOriginalFolderPath());
  SetWarningLogFolderPath(log);
  SetWarningOutputFolderPath(output);
  SetWarningOriginalFolderPath(original);
  SetFixLogFolderPath(log);
  SetFixOutputFolderPath(output);
  SetFixOriginalFolderPath(original);
  SetNonCritFailureLogFolderPath(log);
  SetNonCritFailureOutputFolderPath(output);
  SetNonCritFailureOriginalFolderPath(original);
}

// The counterpart for the error group, where three failure paths are brought into line. Calling it
// again with kErrorIsTemplate repeats the copy and so discards failure paths set individually in
// between.
void GQXCDataExtended::SetErrorFoldersBehavior(int32_t behavior) {
  mErrorFoldersBehavior = behavior;
  if (behavior != kErrorIsTemplate) return;
  const GPathName log(GetErrorLogFolderPath());
  const GPathName output(GetErrorOutputFolderPath());
  const GPathName original(GetErrorOriginalFolderPath());
  SetFailureLogFolderPath(log);
  SetFailureOutputFolderPath(output);
  SetFailureOriginalFolderPath(original);
}

// Goes from folder type to path member to table position, because type numbers and storage
// positions differ: the flag of kNonCritFailureOriginal (20) stands at index 11. Gives a pointer
// to member, so the caller applies it to its own object.
bool GQXCDataExtended::*GQXCDataExtended::RelativeFlagOf(int32_t folderType) {
  if (folderType == kInputFolder) return &GQXCDataExtended::mIsRelativeInputFolderPath;
  GPathName GQXCDataBasic::*folder = StorageOf(folderType);
  // The null test is part of the loop condition, so a type without a folder, such as 15, skips the
  // search and ends at nullptr.
  for (int i = 0; folder != nullptr && i < kOutputFolderCount; ++i) {
    if (kStorage[i] == folder) return kRelativeStorage[i];
  }
  return nullptr;
}

// A result of false can mean that the path is not relative or that the type is unknown; only the
// second case is logged. The null check must come before the flag is applied to this object.
bool GQXCDataExtended::IsFolderPathRelative(int32_t folderType) const {
  bool GQXCDataExtended::*flag = RelativeFlagOf(folderType);
  if (flag == nullptr) {
    GQXCLogSupport::LogIllegalValue("GQXCDataExtended::GetFolderPath", "inFolder", folderType);
    return false;
  }
  return this->*flag;
}

// Gives either the global settings unchanged or this folder's own with gaps filled. Only empty
// profiles count as gaps: the other colour values stay the folder's own once the override is on.
// The result is built in out, so the stored settings are not altered.
void GQXCDataExtended::GetEffectiveColorManagementSettings(const GQXCColorManagementSettings& global,
                                                           GQXCColorManagementSettings& out) const {
  if (!mOverrideGeneralColorSettings) {
    out = global;
    return;
  }
  // Through a copy of the global settings: out may be the very object passed as global.
  const GQXCColorManagementSettings fallback(global);
  // Own settings go in first, so that the emptiness tests that follow look at the folder's
  // profiles and not at what out held before.
  out = GetColorManagementSettings();
  FillEmptyProfiles(fallback.GetImageData(), kImage, out);
  // For any other object type the second record stays exactly as the folder has it, and its
  // profiles may then be empty.
  if (out.GetObjectType() == GQXCColorManagementSettings::kImageOtherObjects)
    FillEmptyProfiles(fallback.GetOtherData(), kOther, out);
}
