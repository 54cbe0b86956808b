#pragma once

#include <cstdint>

// The processing interface and the job handler sit above the messengers and the progress callback
// in this layer, yet those need a little of their state. The layer's start hands it down through
// these hooks; a hook left empty answers as if nothing were there. Hooks may be read from any
// thread.
struct GQXLPLayerHooks {
  // The job the interface is processing or validating; 0 when none.
  int32_t (*mCurrentJobID)() = nullptr;
  // Whether the job handler wants the running job stopped.
  bool (*mMustAbort)() = nullptr;
  // The layer's processor status: Idle, NotInitialised or Processing.
  int32_t (*mProcessorStatus)() = nullptr;
};

void SetLPLayerHooks(const GQXLPLayerHooks& hooks);

int32_t GetLPCurrentJobID();
bool LPMustAbort();
// NotInitialised while no interface tells otherwise.
int32_t GetLPProcessorStatus();
