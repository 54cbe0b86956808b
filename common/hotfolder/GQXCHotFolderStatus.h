#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"

// What the cleaner knows of one hot folder: its folder paths by folder type, its id and whether
// it is enabled. The table always holds one path for each of the folder types 0 to 20, so a reader
// may index any of them; type 15 names no folder and stays empty.
class GQXCHotFolderStatus {
 public:
  static constexpr int32_t kFolderCount = 21;

  GQXCHotFolderStatus();
  GQXCHotFolderStatus(const GQXCHotFolderStatus& other);
  GQXCHotFolderStatus& operator=(const GQXCHotFolderStatus& other);
  ~GQXCHotFolderStatus();

  const GTable<GPathName>& GetHotFolders() const { return mHotFolders; }
  // The first 21 paths of the table in folder-type order; missing ones are empty, more are
  // dropped, and type 15 stays empty whatever the table holds there.
  void SetHotFolders(const GTable<GPathName>& paths);
  // A folder type outside 0 to 20 is reported (40700018): the getter gives an empty path, the
  // setter changes nothing. Type 15 always reads empty.
  const GPathName& GetFolderPath(int32_t folderType) const;
  void SetFolderPath(int32_t folderType, const GPathName& path);

  const GString& GetHotFolderID() const { return mHotFolderID; }
  void SetHotFolderID(const GString& id) { mHotFolderID = id; }
  bool IsEnabled() const { return mIsEnabled; }
  void SetEnabled(bool enabled) { mIsEnabled = enabled; }

  bool Equals(const GQXCHotFolderStatus& other) const;

 private:
  GTable<GPathName> mHotFolders;
  GString mHotFolderID;
  bool mIsEnabled;
};
