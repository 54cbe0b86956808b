/*
 * Exchanges the scope level on construction and again on destruction, so scopes can nest; both
 * must run on the same thread, because the level is kept per thread.
 */
#include "base/debug/GQXCDebugLevelScope.h"

#include "base/debug/GQXCDebugStream.h"

GQXCDebugLevelScope::GQXCDebugLevelScope(int level) : GQXCDebugLevelScope(GQXCDebugStream::Get(), level) {}

GQXCDebugLevelScope::GQXCDebugLevelScope(GQXCDebugStream& stream, int level)
    : mStream(stream), mHadLevel(false), mSavedLevel(0) {
  mStream.ExchangeScopeLevel(true, level, mHadLevel, mSavedLevel);
}

GQXCDebugLevelScope::~GQXCDebugLevelScope() {
  bool had = false;
  int level = 0;
  mStream.ExchangeScopeLevel(mHadLevel, mSavedLevel, had, level);
}
