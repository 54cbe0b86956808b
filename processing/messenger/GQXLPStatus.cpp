/*
 * Maps a processor status to a string literal, so callers get a non-null pointer they must not
 * free; values without a name, such as 3, give "Unknown".
 */
#include "processing/messenger/GQXLPStatus.h"

const char* LPStatusText(int32_t status) {
  switch (status) {
    case GQXLCEnums::kIdle:
      return "Idle";
    case GQXLCEnums::kNotInitialised:
      return "Not initialised";
    case GQXLCEnums::kProcessing:
      return "Processing";
    case GQXLCEnums::kReceived:
      return "Received";
    case GQXLCEnums::kRejected:
      return "Rejected";
    case GQXLCEnums::kNoResponse:
      return "NoResponse";
    case GQXLCEnums::kCommunicationsError:
      return "Communications error";
    default:
      return "Unknown";
  }
}
