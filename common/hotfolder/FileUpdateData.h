#pragma once

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"

// The files that came and went in one job folder since the folder input monitor last looked.
class FileUpdateData {
 public:
  FileUpdateData() = default;
  FileUpdateData(const FileUpdateData& other) { *this = other; }
  FileUpdateData& operator=(const FileUpdateData& other) {
    if (this == &other) return *this;
    mUID = other.mUID;
    mNewFiles.CopyFrom(other.mNewFiles);
    mDeletedFiles.CopyFrom(other.mDeletedFiles);
    return *this;
  }

  bool operator==(const FileUpdateData& other) const {
    return mUID == other.mUID && mNewFiles.Equals(other.mNewFiles) && mDeletedFiles.Equals(other.mDeletedFiles);
  }
  bool operator!=(const FileUpdateData& other) const { return !(*this == other); }

  // The job folder's UID (its hot folder's id) as the UTF-8 bytes of the text, so that an id
  // with letters beyond ASCII still names its hot folder; GString::FromUTF8 gives the id back.
  GBuffer mUID;
  GTable<GPathName> mNewFiles;
  GTable<GPathName> mDeletedFiles;
};
