#pragma once

#include "base/path/GPathName.h"

class GBuffer;

// The file work of the preference files: whole reads, replacing writes and the lock file.
// NOTE: stands in for GFile, the file-system services and GLockFileGuard until they are merged;
// switch the preference files to them then.
class GPrefsFileAccess {
 public:
  // The numbered folders of the preference levels: the user's ("Corvane Prefs Folder" in the
  // user's application data) and the machine's (the same in the common application data).
  static constexpr int kCommonPrefsFolder = 33;
  static constexpr int kUserPrefsFolder = 35;
  static GPathName GetPrefsFolder(int number);

  // True when a file (not a folder) stands at the path, links followed.
  static bool IsFile(const GPathName& path);
  static void ReadAll(const GPathName& path, GBuffer& bytes);
  // Writes a temporary file in the same folder (creating missing folders), flushes it to disk and
  // renames it over the path, so that a crash or a full disk leaves the old file or the new one,
  // never a truncated one. An existing file keeps its mode; ownerOnly makes it 0600.
  static void WriteReplacing(const GPathName& path, const GBuffer& bytes, bool ownerOnly);
  // Creates the folder that holds the path, and its missing parents.
  static void CreateParentFolder(const GPathName& path);

  // A shared or exclusive lock on a lock file, held for the object's lifetime. The file is
  // created when missing and never deleted. While another process holds a conflicting lock the
  // constructor retries every 150 ms without limit. A missing folder raises GSimpleException
  // 40092, any other failure GCustomException 40094 with the lock file's path.
  class Lock {
   public:
    static constexpr int kRetryMilliseconds = 150;
    static constexpr int kPathNotFound = 40092;
    static constexpr int kCannotOpen = 40094;

    Lock(const GPathName& lockPath, bool exclusive, bool ownerOnly);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    int mDescriptor;
  };
};
