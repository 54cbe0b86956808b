/*
 * Ties a tree of preference groups to one file: Load parses the file into the root group and Save
 * writes the whole root back. The root is created on first use, so it can be filled without a
 * file. Save does not load first, so a caller who wants to keep the file's settings must call Load
 * before it.
 */
#include "sysframework/prefs/NoxPreferencesBasic.h"

#include <string>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/file/NoxFileIO.h"
#include "sysframework/file/NoxFileSpecFunctions.h"
#include "sysframework/file/NoxSpecialFolders.h"
#include "sysframework/file/PPosixNoxFileSystem.h"
#include "sysframework/prefs/BasicPreferenceGroup.h"
#include "sysframework/prefs/PreferenceFile.h"

namespace NimSys {
NoxPreferencesBasic::NoxPreferencesBasic() : mRootGroup(nullptr), mLoaded(false) {}

// The store gives up its own reference; a holder still using the root keeps it alive.
NoxPreferencesBasic::~NoxPreferencesBasic() {
  if (mRootGroup != nullptr && mRootGroup->RemoveReference() <= 0) delete mRootGroup;
}

BasicPreferenceGroup& NoxPreferencesBasic::Root() {
  if (mRootGroup == nullptr) mRootGroup = new BasicPreferenceGroup();
  return *mRootGroup;
}

NoxPreferencesGroupRef NoxPreferencesBasic::GetRootGroup() { return NoxPreferencesGroupRef::Share(&Root()); }

bool NoxPreferencesBasic::EnsureFileSpec() {
  // Only an unset location is looked up, so one given through SetFileSpec stays.
  if (!mFileSpec.isValid()) getSpecialFile(mFileSpec, kNoxPreferencesFile, true);
  return mFileSpec.isValid();
}

bool NoxPreferencesBasic::Load() {
  if (mLoaded) return true;
  if (!EnsureFileSpec()) return false;
  mLoaded = true;
  if (!mFileSpec.exists()) return true;
  // Items set before loading stay in front of those read from the file, and the first of a keyword
  // answers, so they hide the file's values.
  BasicPreferenceGroup& root = Root();
  NoxFileIO file(mFileSpec);
  if (!file.open(kNoxRead)) return false;
  std::string line;
  ReadPreferenceLine(file, line);
  bool result = ReadPreferenceGroup(root, line, file);
  file.close();
  return result;
}

bool NoxPreferencesBasic::Save() {
  if (!EnsureFileSpec()) return false;
  if (!mFileSpec.exists()) {
    NoxFileSpecFunctions functions;
    functions.createFile(mFileSpec, FourCharCode("TEXT"));
  }
  std::string text;
  bool result = WritePreferenceGroup(Root(), text, 0);
  uint32_t error = PPosixNoxFileSystem::WriteFileAtomically(WideToUtf8(mFileSpec.fullPath()), text, 0600);
  mFileSpec.setLastError(error);
  return error == 0 && result;
}
}  // namespace NimSys
