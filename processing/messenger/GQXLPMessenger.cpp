#include "processing/messenger/GQXLPMessenger.h"

#include <atomic>

#include "common/message/GQXCDataString.h"

namespace {
// Read by the progress callback, which runs inside the library; kept atomic so that a replacement
// at start-up is never seen half made.
std::atomic<GQXLPMessenger*> sMessenger{nullptr};

constexpr int32_t kLibraryMessageBase = 10000000;
}  // namespace

GQXLPMessenger::~GQXLPMessenger() = default;

void GQXLPMessenger::KeepFinishedJob(const GQXLPJob&, const GQXCJobStatus&, const GDateTime&) {}

bool GQXLPMessenger::FindFinishedJob(int32_t, GQXCJobStatus&) { return false; }

void GQXLPMessenger::LogLibraryEvent(int32_t code) { LogEvent(GQXCDataString(kLibraryMessageBase + code)); }

GQXLPMessenger* GetLPMessenger() { return sMessenger.load(); }

void SetLPMessenger(GQXLPMessenger* messenger) {
  GQXLPMessenger* previous = sMessenger.exchange(messenger);
  if (previous != messenger) delete previous;
}
