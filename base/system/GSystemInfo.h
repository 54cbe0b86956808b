#pragma once

#include <cstdint>

class GPathName;
class GString;

// The texts about the machine that fill the system section of the support report and the about
// box, and two look-ups of program files. One object per process, installed by the library
// start-up (PPosixSystemInfoImp) and deleted at its shut-down.
class GSystemInfo {
 public:
  GSystemInfo() = default;
  GSystemInfo(const GSystemInfo&) = delete;
  GSystemInfo& operator=(const GSystemInfo&) = delete;

  // Each appends report lines (label, tab, value, LF) and ends its section with a line that
  // holds only a tab.
  virtual void WriteProcessorInfo(GString& text) = 0;
  virtual void WriteOSInfo(GString& text) = 0;
  virtual void WriteMemoryInfo(GString& text) = 0;
  // The first existing shared library of that name in the folder or the system's library
  // folders; an empty path when there is none.
  virtual GPathName FindLibrary(const GPathName& folder, const GString& name) = 0;
  // The product version of a program file, with " / " and the file version when the two differ;
  // empty when the file carries no version information.
  virtual GString GetFileVersionText(const GPathName& file) = 0;
  virtual ~GSystemInfo() = default;

  static GSystemInfo* Get();
  // Deletes the installed object and installs the given one (or none).
  static void Set(GSystemInfo* info);

  // Report line pieces, each converted to ASCII.
  static void AppendLine(GString& text, const char* label, const GString& value);
  static void AppendLine(GString& text, const char* label, uint64_t value);
  static void AppendText(GString& text, const GString& piece);
  static void AppendSectionEnd(GString& text);
};
