#pragma once

#include "base/string/GString.h"

class GPathName;

// One entry of a folder, classified without following links.
struct PPosixDirectoryEntry {
  GString name;
  bool isFolder = false;
  bool isLink = false;
  bool targetIsFolder = false;  // links: the target exists and is a folder
};

// The system's listing of one folder (the find handle of GDirectoryIterator).
class PPosixDirectoryListing {
 public:
  PPosixDirectoryListing() : mDir(nullptr) {}
  ~PPosixDirectoryListing() { Close(); }
  PPosixDirectoryListing(const PPosixDirectoryListing&) = delete;
  PPosixDirectoryListing& operator=(const PPosixDirectoryListing&) = delete;

  // False when the folder cannot be listed.
  bool Open(const GPathName& folder);
  // False at the end of the listing (a listing that fails ends there too).
  bool Next(PPosixDirectoryEntry& entry);
  void Close();
  // Classifies one path as an entry; false when nothing is there.
  static bool Describe(const GPathName& path, PPosixDirectoryEntry& entry);

 private:
  void* mDir;
};
