#pragma once

// The base library's own signals. Their message is GEmptyMessage, a flag that starts false.
constexpr int kIdleSignal = 100;       // the user interface has nothing to do
constexpr int kRepeaterSignal = 101;   // the process's periodic tick
constexpr int kMemoryLowSignal = 102;  // an allocation failed; receivers may free memory

void GSendIdleSignal();
void GSendRepeaterSignal();
// The allocator's memory-low hook: emits signal 102 when it has receivers. It runs inside the
// allocation-failure handler, so it never waits: when another thread holds the registry or is
// delivering signal 102, this failure is not announced (the allocator still purges its caches).
void GSendMemoryLowSignal(bool* payload);
