#pragma once

#include <cstdint>

class GPathName;
class GString;

// The PDF library as the upgrade uses it: the conversion of its own collections of the earlier
// format and the look-up of files it converted from them. Tests install a recording stand-in.
class GQXEUpgradeLibrary {
 public:
  virtual ~GQXEUpgradeLibrary() = default;
  virtual int32_t Initialize();
  virtual int32_t Finalize();
  // kind 1: the PDF profile collection, 3: the action list collection.
  virtual int32_t ConvertOldCollection(int32_t kind);
  // The path of the file converted from the old collection's entry id.
  virtual int32_t GetConvertedFile(int32_t kind, int32_t id, GString& outPath);
};

// Installs the library the upgrade calls (owned; null restores the real one).
void SetUpgradeLibrary(GQXEUpgradeLibrary* library);
GQXEUpgradeLibrary& GetUpgradeLibrary();

// Starts the library once per process: true after any attempt, also a failed one, which is not
// tried again.
bool InitLibraryForUpgrade();
// Whether the library runs (started, perhaps with a warning); one whose start failed is never
// called.
bool IsLibraryStartedForUpgrade();
// Finalises the library when this process started it; both flags are cleared when that works.
void FinalizeLibraryForUpgrade();
// Forgets the start (tests).
void ResetLibraryForUpgrade();

// Replaces an empty path by the library's file converted from the old collection's entry id; a
// path that is not empty is kept and counts as success. False when the library is not started or
// has no such file, and the path then stays as it was.
bool PdfLibGetConvertedProfileFromOldDB(int32_t kind, int32_t id, GPathName& ioPath);
