#pragma once

#include "common/log/GQXCLogTransport.h"

// The logger's own central log: a message is queued for the main thread exactly as a served
// LogMessage is, dated on receipt, and no SOAP call is made. A message from any thread is thus
// taken in under the process lock, also before the logger's server runs.
class GQXLogLocalTransport : public GQXCLogTransport {
 public:
  // Returned when the process has no activation queue yet: the message goes to a back-up file.
  static constexpr int kNoQueue = -1;

  int LogMessage(const GQXCDataString& message) override;
};
