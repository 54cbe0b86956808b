#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "platform/profilelib/CQMLibrary.h"

// PDF profiles and action lists through the profile library, for the hot folder editor and the
// import. Every wrapper returns the library's code and never throws; an empty path or a missing
// handle gives CQM_ERR_INVALID_ARGUMENT before any library call.

// The information of a profile or action list.
struct ProfileFileInfo {
  GString mName;
  GString mDescription;
  GString mAuthor;
  GString mSummary;  // the keywords of its checks or actions
  GDateTime mModified;
  int32_t mKind = 0;       // CQM_KIND_...
  int32_t mRuleCount = 0;  // checks of a profile, actions of an action list
  bool mLocked = false;
  bool mExample = false;
  bool mChangesDocuments = false;
};

int32_t ProfileLibCreateHandle(const GPathName& file, CQM_Handle& handle);
int32_t ProfileLibDeleteHandle(CQM_Handle& handle);

// Opens the file, reads its information and closes it again: the codes of the three calls merged
// (the first non-zero wins, an error replaces a warning). info is filled only when the reading
// succeeded.
int32_t GetProfileFileInfo(const GPathName& file, ProfileFileInfo& info);
int32_t GetProfileFileInfoShort(const GPathName& file, GString& name, GString& description, GString& author,
                                GString& summary);

// A file in folder (or below it, with subFolders) that holds the same rules as file or the open
// handle: the same lines once comments and blank lines are left out. found is empty when there is
// none; it is set only when the code is below 2000.
int32_t ProfileLibFindIdenticalInFolder(const GPathName& file, const GPathName& folder, bool subFolders,
                                        GPathName& found);
int32_t ProfileLibFindIdenticalByHandle(CQM_Handle handle, const GPathName& folder, bool subFolders, GPathName& found);
