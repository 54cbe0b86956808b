#pragma once

#include <cstdint>
#include <vector>

class GException;
class GString;

// Receives what the frame reports to the process's central log.
class GQXCCentralLogSink {
 public:
  virtual ~GQXCCentralLogSink();
  // An exception caught at the location ("<class>::<method>" or a longer text).
  virtual void LogException(const GException& exception, const GString& location) = 0;
  // Message 40700018: an enumeration or selector value that the component cannot handle.
  virtual void LogIllegalValue(const GString& location, const GString& parameter, int value) = 0;
  // A message that reports no fault (a service that found a free port at last): the string id
  // and its text arguments, in order.
  virtual void LogInformation(int32_t messageID, const std::vector<GString>& arguments) = 0;
};
