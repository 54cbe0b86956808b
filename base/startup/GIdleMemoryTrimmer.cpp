/*
 * Trims the allocator's cache at each idle signal for as long as the object lives.
 */
#include "base/startup/GIdleMemoryTrimmer.h"

#include "base/memory/GAllocator.h"
#include "base/signal/GLibrarySignals.h"

GIdleMemoryTrimmer::GIdleMemoryTrimmer() { Subscribe(kIdleSignal); }

// Unsubscribes while this class's Receive is still in place.
GIdleMemoryTrimmer::~GIdleMemoryTrimmer() { UnsubscribeAll(); }

void GIdleMemoryTrimmer::Receive(int number, GEmptyMessage&) {
  if (number == kIdleSignal) GAllocator::Instance().Trim();
}
