#pragma once

#include "base/path/GPathName.h"
#include "base/prefs/GPrefsStore.h"

// A preference store kept in a preference text file. The constructor loads the file; a missing,
// unreadable or malformed file leaves the store empty or partly filled, without error. Save
// replaces the file as a whole (a temporary file renamed over it), and only when modified.
class GPrefsFile : public GPrefsStore {
 public:
  // ownerOnly: the file will hold secrets (passwords) and is written readable by its owner only.
  GPrefsFile(const GPathName& path, GEncoding* encoding, bool ownerOnly = false);
  ~GPrefsFile() override;

  void Load() override;
  void Save() override;

  const GPathName& GetPath() const { return mPath; }
  bool IsOwnerOnly() const { return mOwnerOnly; }
  void SetOwnerOnly(bool ownerOnly) { mOwnerOnly = ownerOnly; }

 protected:
  struct NoLoad {};
  // For derived stores that load with their own Load.
  GPrefsFile(const GPathName& path, GEncoding* encoding, bool ownerOnly, NoLoad);
  // Calls Load, dropping its GException.
  void LoadQuietly();
  // Clears the store; true when a file stands at the path (an invalid path raises 40068).
  bool PrepareLoad();
  void ReadFile();
  void WriteFile();

 private:
  GPathName mPath;
  bool mOwnerOnly;
};
