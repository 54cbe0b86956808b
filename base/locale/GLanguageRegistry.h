#pragma once

#include "base/container/GTable.h"
#include "base/locale/GLanguageInfo.h"
#include "base/path/GPathName.h"

class GString;

// Which string table file belongs to which language, and how each language calls itself. Learned
// by reading the files, and kept between runs in a list file ("Languages.dat") so that later runs
// need not read every string file again. Deleting the registry saves the list.
class GLanguageRegistry {
 public:
  // Ids of the language's own name in its table.
  enum : int { kRomanNameId = 921032, kJapaneseNameId = 921033 };

  GLanguageRegistry();
  ~GLanguageRegistry();
  GLanguageRegistry(const GLanguageRegistry&) = delete;
  GLanguageRegistry& operator=(const GLanguageRegistry&) = delete;

  // The process's registry; Set deletes (and so saves) the one it replaces.
  static GLanguageRegistry* Get();
  static void Set(GLanguageRegistry* registry);

  // Remembers the list file and loads it; a missing or busy file leaves the registry empty.
  void Open(const GPathName& path);
  // Writes the list file (atomically) unless no path was opened or the file is busy.
  void Save();

  // The record of the string file; a file met for the first time is read (which also loads its
  // strings) and added. Read errors propagate.
  GLanguageInfo FindByPath(const GPathName& path);
  // The first record of the language; false when there is none.
  bool FindByLanguage(const GString& code, GLanguageInfo& info) const;
  // The language's name in the script of the system (Japanese on a code page 932 system).
  void GetDisplayName(const GString& code, GString& name) const;

  const GTable<GLanguageInfo>& GetRecords() const { return mRecords; }
  const GPathName& GetPath() const { return mPath; }
  void SetJapaneseScript(bool japanese) { mJapaneseScript = japanese; }

 private:
  void Load();

  GPathName mPath;
  GTable<GLanguageInfo> mRecords;
  bool mJapaneseScript;
};
