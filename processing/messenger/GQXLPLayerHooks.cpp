/*
 * Keeps each hook in its own atomic pointer, which SetLPLayerHooks fills and the getters read.
 */
#include "processing/messenger/GQXLPLayerHooks.h"

#include <atomic>

#include "processing/messenger/GQXLPStatus.h"

namespace {
std::atomic<int32_t (*)()> sCurrentJobID{nullptr};
std::atomic<bool (*)()> sMustAbort{nullptr};
std::atomic<int32_t (*)()> sProcessorStatus{nullptr};
}  // namespace

void SetLPLayerHooks(const GQXLPLayerHooks& hooks) {
  sCurrentJobID.store(hooks.mCurrentJobID);
  sMustAbort.store(hooks.mMustAbort);
  sProcessorStatus.store(hooks.mProcessorStatus);
}

int32_t GetLPCurrentJobID() {
  // Loaded once into a local, so that the pointer tested is also the one called, even if another
  // thread sets the hooks in between.
  int32_t (*hook)() = sCurrentJobID.load();
  return hook != nullptr ? hook() : 0;
}

bool LPMustAbort() {
  bool (*hook)() = sMustAbort.load();
  return hook != nullptr && hook();
}

int32_t GetLPProcessorStatus() {
  int32_t (*hook)() = sProcessorStatus.load();
  return hook != nullptr ? hook() : GQXLCEnums::kNotInitialised;
}
