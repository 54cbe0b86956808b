#pragma once

#include <cstdint>
#include <vector>

#include "soap/frame/GQXCCentralLogSink.h"

class GException;
class GString;

// The frame's way into the central log function, which the process installs at start-up. Until
// one is installed, reports go to the debug output at level 0, so nothing is lost silently.
class GQXCCentralLog {
 public:
  // Installs the sink (not owned; null removes it).
  static void SetSink(GQXCCentralLogSink* sink);

  static void LogException(const GException& exception, const GString& location);
  static void LogIllegalValue(const GString& location, const GString& parameter, int value);
  // Without a sink, the text goes to the debug output instead.
  static void LogInformation(int32_t messageID, const std::vector<GString>& arguments, const GString& text);
};

// The frame's own messages.
enum : int32_t {
  kQXCMsgServiceListens = 40700067,  // "The service %1 now listens on port %2 of %3."
};
