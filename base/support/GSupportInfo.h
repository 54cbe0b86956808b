#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/string/GString.h"

class GPathName;

// The plain-text support report: program and version, machine and system, running processes,
// languages, folders, and the files of the program, help and preference folders with their
// dates and sizes. One instance per process is installed; a program may install a subclass that
// adds sections of its own after these.
class GSupportInfo {
 public:
  // Listed with a line of their own but without their content.
  static constexpr const char* kResourcesFolder = "Resources";
  static constexpr const char* kDebugFolder = "CorvaneDebug";
  static constexpr const char* kPrefsFolderName = "Corvane Prefs Folder";

  GSupportInfo();
  // Empties the text and writes the version section; unless short, the system, process and
  // folder sections follow.
  virtual void GetReport(GString& text, bool shortReport);
  virtual ~GSupportInfo();
  GSupportInfo(const GSupportInfo&) = delete;
  GSupportInfo& operator=(const GSupportInfo&) = delete;

  static GSupportInfo* GetInstance();
  // Deletes the installed instance and installs the new one (or none).
  static void SetInstance(GSupportInfo* instance);

  static void AppendLineBreak(GString& text);
  // The label, a tab, the value and a line feed.
  static void AppendLine(GString& text, const GString& label, const GString& value);

  // The folder's line and, down to the maximum depth, its files and sub-folders.
  void ListFolder(const GPathName& folder, int depth, int maxDepth, GString& text);
  // The file's date, time, size and name, indented; files of a left-out extension are skipped.
  void WriteFileLine(const GPathName& file, int indent, GString& text);
  // The line of WriteFileLine from its parts: "dd/mm/yy hh:mm:ss  " (the time as given), the
  // size right-aligned in 10 places, a blank and the name.
  static void AppendFileLine(GString& text, int indent, int day, int month, int year, const GString& time,
                             int64_t size, const GString& name);

  GTable<GString>& GetFoldersWithoutContent() { return mFoldersWithoutContent; }
  GTable<GString>& GetExcludedExtensions() { return mExcludedExtensions; }

 protected:
  void AppendVersionSection(GString& text);
  void AppendSystemSection(GString& text);
  void AppendProcessSection(GString& text);
  void AppendFolderSection(GString& text);

 private:
  GTable<GString> mFoldersWithoutContent;
  GTable<GString> mExcludedExtensions;
};
