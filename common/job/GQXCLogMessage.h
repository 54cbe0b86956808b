#pragma once

#include "base/time/GDateTime.h"
#include "common/message/GQXCDataString.h"

// One special event of the logger: when it arrived and what it says. The message is a copy, so
// the event stays whole whatever becomes of the one it came from.
class GQXCLogMessage {
 public:
  // Dated now.
  GQXCLogMessage();
  explicit GQXCLogMessage(const GQXCDataString& message);
  GQXCLogMessage(const GDateTime& date, const GQXCDataString& message);

  GDateTime mDateTime;
  GQXCDataString mMessage;
};
