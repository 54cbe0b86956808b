#pragma once

#include <cstdint>

#include "base/string/GBuffer.h"

// One inter-process message as a receiver gets it.
struct GIPCMessage {
  int32_t mSender = 0;  // the sending process's id
  int32_t mNumber = 0;
  GBuffer mData;
};
