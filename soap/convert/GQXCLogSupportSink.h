#pragma once

#include "soap/frame/GQXCCentralLog.h"

// Hands what the SOAP frame reports (caught exceptions, illegal enumeration values) to the
// process's central log function, which sends it to the logger or keeps it in a back-up file.
class GQXCLogSupportSink : public GQXCCentralLogSink {
 public:
  void LogException(const GException& exception, const GString& location) override;
  void LogIllegalValue(const GString& location, const GString& parameter, int value) override;
  void LogInformation(int32_t messageID, const std::vector<GString>& arguments) override;

  // The process's one sink, installed in the frame's central log, or taken out again.
  static void Install();
  static void Remove();
};
