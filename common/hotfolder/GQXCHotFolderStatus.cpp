/*
 * Keeps a table of 21 paths indexed by folder type, beside a hot folder id and an enabled flag.
 * The default constructor fills the table and the setters replace entries in place, so the getter
 * needs just a range check before indexing. Copies take over the other object's table, id and
 * flag.
 */
#include "common/hotfolder/GQXCHotFolderStatus.h"

#include "common/hotfolder/GQXCDataBasic.h"
#include "common/log/GQXCLogSupport.h"

namespace {
const GPathName& EmptyPath() {
  // Static because the getter returns a reference, which has to stay valid after the call.
  static const GPathName empty;
  return empty;
}
}  // namespace

GQXCHotFolderStatus::GQXCHotFolderStatus() : mIsEnabled(false) {
  mHotFolders.Reserve(kFolderCount);
  // The entries must exist before the setters can assign to them by index.
  for (int32_t type = 0; type < kFolderCount; ++type) mHotFolders.Append(GPathName());
}

GQXCHotFolderStatus::GQXCHotFolderStatus(const GQXCHotFolderStatus& other)
    : mHotFolderID(other.mHotFolderID), mIsEnabled(other.mIsEnabled) {
  mHotFolders.CopyFrom(other.mHotFolders);
}

GQXCHotFolderStatus& GQXCHotFolderStatus::operator=(const GQXCHotFolderStatus& other) {
  if (this == &other) return *this;
  mHotFolders.CopyFrom(other.mHotFolders);
  mHotFolderID = other.mHotFolderID;
  mIsEnabled = other.mIsEnabled;
  return *this;
}

GQXCHotFolderStatus::~GQXCHotFolderStatus() = default;

void GQXCHotFolderStatus::SetHotFolders(const GTable<GPathName>& paths) {
  for (int32_t type = 0; type < kFolderCount; ++type) {
    // Given 10 paths, entries 10 to 20 are cleared, not left over from an earlier call.
    const bool given = type < paths.Count() && type != GQXCDataBasic::kNoFolderType;
    mHotFolders[type] = given ? paths[type] : GPathName();
  }
}

const GPathName& GQXCHotFolderStatus::GetFolderPath(int32_t folderType) const {
  if (folderType < 0 || folderType >= kFolderCount) {
    GQXCLogSupport::LogIllegalValue("GQXCHotFolderStatus::GetFolderPath", "inFolder", folderType);
    return EmptyPath();
  }
  return mHotFolders[folderType];
}

void GQXCHotFolderStatus::SetFolderPath(int32_t folderType, const GPathName& path) {
  if (folderType < 0 || folderType >= kFolderCount) {
    GQXCLogSupport::LogIllegalValue("GQXCHotFolderStatus::SetFolderPath", "inFolder", folderType);
    return;
  }
  // Type 15 is within range, so it is skipped without a log entry.
  if (folderType != GQXCDataBasic::kNoFolderType) mHotFolders[folderType] = path;
}

bool GQXCHotFolderStatus::Equals(const GQXCHotFolderStatus& other) const {
  return mHotFolders.Equals(other.mHotFolders) && mHotFolderID == other.mHotFolderID && mIsEnabled == other.mIsEnabled;
}
