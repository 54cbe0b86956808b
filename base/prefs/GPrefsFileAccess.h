#pragma once

#include "base/path/GPathName.h"

class GBuffer;

// The file work of the preference files: their folders, whole reads and replacing writes.
class GPrefsFileAccess {
 public:
  // The numbered special folders of the preference levels: the user's ("Corvane Prefs Folder" in
  // the user's application data) and the machine's (the same in the common application data).
  static constexpr int kCommonPrefsFolder = 33;
  static constexpr int kUserPrefsFolder = 35;

  // True when a file (not a folder) stands at the path, links followed.
  static bool IsFile(const GPathName& path);
  static void ReadAll(const GPathName& path, GBuffer& bytes);
  // Writes a temporary file in the same folder (creating missing folders), flushes it to disk and
  // renames it over the path, so that a crash or a full disk leaves the old file or the new one,
  // never a truncated one. An existing file keeps its mode; ownerOnly makes it 0600.
  static void WriteReplacing(const GPathName& path, const GBuffer& bytes, bool ownerOnly);
  // Creates the folder that holds the path, and its missing parents.
  static void CreateParentFolder(const GPathName& path);
};
