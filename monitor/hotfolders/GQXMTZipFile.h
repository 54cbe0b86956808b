#pragma once

#include "base/path/GPathName.h"

// A zip archive of a folder tree, for hot folder exports: one entry per file (never one for a
// folder), entry names in the internal path form as UTF-8, deflate at level 9, the files'
// modification times in UTC, no extra fields and no comments. An archive that exists is added
// to. No operation throws: failures answer false and go to the debug log.
//
// Unpacking refuses, before it writes anything, an archive with an entry whose name is absolute
// or climbs out with "..", and it follows no link below the destination: an archive from
// elsewhere cannot write outside the folder it is unpacked into.
class GQXMTZipFile {
 public:
  explicit GQXMTZipFile(const GPathName& path);
  // Closes an archive still open for adding.
  ~GQXMTZipFile();
  GQXMTZipFile(const GQXMTZipFile&) = delete;
  GQXMTZipFile& operator=(const GQXMTZipFile&) = delete;

  // Creates the archive's folder when missing; needs the rights to read and write the archive
  // (or its folder while it does not exist yet).
  bool OpenFileToZip();
  // One file as one entry; opens the archive first when needed.
  bool AddFileToZip(const GPathName& file, const GPathName& archivePath);
  // The folder's own files first, then its sub-folders, each under the prefix joined with its
  // name. A failure does not stop the walk; true when every file went in.
  bool AddFolderToZip(const GPathName& folder, const GPathName& prefix);
  // Finishes the archive; true when nothing was open or it closed cleanly.
  bool CloseZip();
  // Extracts every entry, in archive order, replacing files of the same names. False for an
  // archive without entries, and at the first entry that fails.
  bool Unzip(const GPathName& destination);

  // Not empty, not absolute, no ".." component.
  static bool IsSafeEntryName(const GPathName& name);

 private:
  bool ExtractCurrent(const GPathName& destination);
  bool CheckEntryNames();

  GPathName mPath;
  void* mWriter;
  void* mReader;
};
