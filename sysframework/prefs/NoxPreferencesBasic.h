#pragma once

#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/prefs/NoxPreferences.h"

namespace NimSys {
class BasicPreferenceGroup;

// The framework's preference store: a tree of groups behind one text file, by default
// "<program> Prefs" in the user's application data folder. The file is read at most once in the
// store's life, and written as a whole by Save.
class NoxPreferencesBasic : public NoxPreferences {
 public:
  NoxPreferencesBasic();
  NoxPreferencesBasic(const NoxPreferencesBasic&) = delete;
  NoxPreferencesBasic& operator=(const NoxPreferencesBasic&) = delete;
  ~NoxPreferencesBasic() override;

  // True at once when the store was loaded before; true for a missing file; false when there is
  // no file location or the file does not start with a group. The store counts as loaded even
  // when loading failed, so that a damaged file is replaced by the next Save, not read again.
  bool Load() override;
  // Writes the whole tree to a temporary file beside the file, syncs it and renames it over the
  // file, so that a crash leaves the old or the new settings, never a cut file. The file is
  // readable by its owner only: it may hold scrambled secrets.
  bool Save() override;
  NoxPreferencesGroupRef GetRootGroup() override;

  // The file to use instead of the default.
  void SetFileSpec(const NoxFileSpec& spec) { mFileSpec = spec; }
  NoxFileSpec& GetFileSpec() { return mFileSpec; }
  bool IsLoaded() const { return mLoaded; }

 private:
  bool EnsureFileSpec();
  BasicPreferenceGroup& Root();

  BasicPreferenceGroup* mRootGroup;
  NoxFileSpec mFileSpec;
  bool mLoaded;
};
}  // namespace NimSys
