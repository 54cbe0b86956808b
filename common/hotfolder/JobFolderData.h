#pragma once

#include <cstdint>

#include "base/path/GPathName.h"
#include "base/string/GString.h"

// One job folder as the engine tells the folder input monitor to watch it: a hot folder's input
// folder, keyed by the hot folder id. A new record is empty and all its flags are off.
class JobFolderData {
 public:
  // The naming conventions' sub-folder handling; 0 watches the input folder alone.
  enum SubFolderHandling : int32_t { kNoSubFolders = 0, kKeepFolderStructure = 1, kFlattenFolderStructure = 2 };

  bool operator==(const JobFolderData& other) const {
    return mUID == other.mUID && mPath == other.mPath && mActive == other.mActive &&
           mSubFolderHandling == other.mSubFolderHandling && mCanProcess == other.mCanProcess &&
           mPreferOSCalls == other.mPreferOSCalls && mRemoveEmptySubFolders == other.mRemoveEmptySubFolders;
  }
  bool operator!=(const JobFolderData& other) const { return !(*this == other); }

  GString mUID;
  GPathName mPath;
  // Only active folders are listed.
  bool mActive = false;
  int32_t mSubFolderHandling = kNoSubFolders;
  // Carried for the engine; the monitor does not use it.
  bool mCanProcess = false;
  // Change notifications of the system where they work, else polling.
  bool mPreferOSCalls = false;
  bool mRemoveEmptySubFolders = false;
};
