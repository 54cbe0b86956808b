#pragma once

#include "base/prefs/GPrefsFile.h"

// A preference file that several programs of one user read and write. A lock file beside it
// (the extension with "lock" appended: "x.uprefs" has "x.uprefslock") is held shared for each
// whole Load and exclusively for each whole Save; changes made between one program's load and
// save can still be overwritten by another's. While another program holds a conflicting lock,
// Load and Save retry every 150 ms without limit; a missing folder raises GSimpleException 40092,
// a lock file that cannot be opened GCustomException 40094.
class GSharedPrefsFile : public GPrefsFile {
 public:
  GSharedPrefsFile(const GPathName& path, GEncoding* encoding, bool ownerOnly = false);
  ~GSharedPrefsFile() override;

  void Load() override;
  void Save() override;

  GPathName GetLockPath() const;

  static constexpr int kLockRetryMilliseconds = 150;
};
