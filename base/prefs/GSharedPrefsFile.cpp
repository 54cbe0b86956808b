#include "base/prefs/GSharedPrefsFile.h"

#include "base/prefs/GPrefsFileAccess.h"

GSharedPrefsFile::GSharedPrefsFile(const GPathName& path, GEncoding* encoding, bool ownerOnly)
    : GPrefsFile(path, encoding, ownerOnly, NoLoad()) {
  LoadQuietly();
}

GSharedPrefsFile::~GSharedPrefsFile() = default;

GPathName GSharedPrefsFile::GetLockPath() const {
  GPathName lock(GetPath());
  lock.SetExtension(GStringConcat(GetPath().GetExtension(), GString("lock")));
  return lock;
}

void GSharedPrefsFile::Load() {
  if (!PrepareLoad()) return;
  GPrefsFileAccess::Lock lock(GetLockPath(), false, IsOwnerOnly());
  ReadFile();
}

void GSharedPrefsFile::Save() {
  if (!mModified) return;
  // The lock file lies beside the preference file, so a first save needs the folder first.
  GPrefsFileAccess::CreateParentFolder(GetPath());
  {
    GPrefsFileAccess::Lock lock(GetLockPath(), true, IsOwnerOnly());
    WriteFile();
  }
  mModified = false;
}
