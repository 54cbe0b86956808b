#pragma once

#include <cstdint>

class IdleSenderHelper;
class RepeaterSenderHelper;

// The two pacemakers of the monitor, one slot each: kind 0 the idle sender (signal 100), kind 1
// the repeater sender (signal 101). Making one replaces (deletes) the one in its slot and starts
// it at once; other kinds do nothing. The monitor makes (0, 1.0) and (1, 0.2) at start-up.
void GauCreateSenderHelper(int32_t kind, double seconds);
void GauDeleteSenderHelper(int32_t kind);
// The repeater sender first, then the idle sender.
void GauDeleteSenderHelpers();

// The sender in each slot; null when empty.
IdleSenderHelper* GauGetIdleSender();
RepeaterSenderHelper* GauGetRepeaterSender();
