/*
 * Gathers trace lines in mText by registering itself as the kit's trace target for its lifetime;
 * mMutex lets Text run while Callback appends.
 */
#include "platform/netkit/testing/TraceLog.h"

#include "platform/netkit/NetKit.h"

TraceLog::TraceLog() { NetKitSetTrace(&TraceLog::Callback, this); }

TraceLog::~TraceLog() { NetKitSetTrace(nullptr, nullptr); }

std::string TraceLog::Text() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mText;
}

void TraceLog::Callback(void* context, const char* line) {
  auto* self = static_cast<TraceLog*>(context);
  std::lock_guard<std::mutex> lock(self->mMutex);
  self->mText += line;
  self->mText += '\n';
}
