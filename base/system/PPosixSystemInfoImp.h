#pragma once

#include "base/system/GSystemInfo.h"

// The machine's facts from uname, sysconf, /proc and /etc/os-release. Holds no state.
class PPosixSystemInfoImp : public GSystemInfo {
 public:
  void WriteProcessorInfo(GString& text) override;
  void WriteOSInfo(GString& text) override;
  void WriteMemoryInfo(GString& text) override;
  GPathName FindLibrary(const GPathName& folder, const GString& name) override;
  // Program files here carry no version resources, so the text is always empty.
  GString GetFileVersionText(const GPathName& file) override;
};
