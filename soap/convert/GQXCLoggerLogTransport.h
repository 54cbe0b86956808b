#pragma once

#include "common/log/GQXCLogTransport.h"

// The central log's way to the logger process: every message goes through a fresh logger proxy
// of the proxy manager as one GQXLog LogMessage call. A failure is answered with its code and
// never raised, so the central log function can keep the message in a back-up file instead.
class GQXCLoggerLogTransport : public GQXCLogTransport {
 public:
  // Returned when the process has no proxy manager or the call could not even be made.
  static constexpr int kNotSent = -1;

  int LogMessage(const GQXCDataString& message) override;

  // Connects the process's central log to the logger: installs this transport in the log
  // support and routes the frame's own reports (GQXCCentralLog) into the log support.
  static void Install();
  // Undoes Install: messages then go to back-up files, frame reports to the debug output.
  static void Remove();
};
