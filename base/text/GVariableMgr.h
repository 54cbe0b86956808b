#pragma once

#include "base/container/GHashTable.h"
#include "base/string/GString.h"

class GDateTime;
class GStringDictionary;
template <class T>
class GTable;

// Expands texts holding variables between percent signs ("report_%Date%.pdf", "%Desktop%/x")
// into their current values. The base class knows the built-in variables; values that depend on
// the application (user, company, document, unique id, the current time) come from subclasses,
// which may also resolve variables of their own (GetCustomVariable).
class GVariableMgr {
 public:
  // Kinds of the built-in variables.
  enum Kind : int {
    kDate = 0,
    kTime = 1,
    kUserName = 2,
    kUserCompany = 3,
    kDesktop = 4,
    kMyDocuments = 5,
    kProgramFiles = 6,
    kTemp = 7,
    kUniqueID = 8,
    kCurrentDocumentName = 9,
    kSystemDisk = 10,
  };
  // Groups: 1 the texts of the application and the clock, 2 the folders, 3 both.
  enum : int { kGroupValues = 1, kGroupFolders = 2, kGroupAll = 3 };

  // With safe names, values that are not folders are made fit for file names on any file system.
  GVariableMgr(bool safeNames, int group);
  virtual ~GVariableMgr();
  GVariableMgr(const GVariableMgr&) = delete;
  GVariableMgr& operator=(const GVariableMgr&) = delete;

  // Expands every variable; "%%" stands for one percent sign. False, with an empty result, when a
  // percent sign has no partner or a variable cannot be resolved.
  bool Substitute(const GString& text, GString& out);

  // The value of a variable given with its percent signs. A name that is neither built in nor
  // known to GetCustomVariable stays as written.
  virtual bool ResolveVariable(const GString& name, GString& value);
  virtual void GetVariableNames(GTable<GString>& names);
  virtual void GetVariables(GStringDictionary& variables);
  virtual void GetDate(GString& out);  // "2024-03-05"
  virtual void GetTime(GString& out);  // string 2414, "%3:%2:%1": hour, minute, second
  virtual void GetNow(GDateTime& now) = 0;
  virtual void GetUserName(GString& out) = 0;
  virtual void GetUserCompany(GString& out) = 0;
  virtual void GetCurrentDocumentName(GString& out) = 0;
  virtual void GetUniqueID(GString& out) = 0;
  virtual void GetDesktop(GString& out);
  virtual void GetMyDocuments(GString& out);
  virtual void GetProgramFiles(GString& out);
  virtual void GetTemp(GString& out);
  virtual void GetSystemDisk(GString& out);
  virtual bool GetCustomVariable(const GString& name, GString& value);

  static bool IsFolderKind(int kind);

 private:
  void Register(const char* name, int kind);
  void ValueOfKind(int kind, GString& value);

  GHashTable<GString, int> mVariables;
  bool mSafeNames;
};
