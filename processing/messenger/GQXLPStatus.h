#pragma once

#include <cstdint>

// Processor statuses, as the library processors and the library process manager report them to
// each other; the values travel unchanged on the wire. The layer itself reports Idle,
// NotInitialised and Processing; Received to CommunicationsError belong to the processes that pass
// jobs on.
namespace GQXLCEnums {
enum Status : int32_t {
  kBeginOfList = 0,
  kIdle = 1,
  kNotInitialised = 2,
  kProcessing = 4,
  kReceived = 5,
  kRejected = 6,
  kNoResponse = 7,
  kCommunicationsError = 8,
  kEndOfList = 9
};
}  // namespace GQXLCEnums

// The status's text for debug lines and dumps; "Unknown" for any value without one.
const char* LPStatusText(int32_t status);
