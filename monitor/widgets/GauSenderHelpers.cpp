/*
 * Holds each sender in a function-local static slot, made on first use; the getters lend the
 * sender out while the slot keeps ownership.
 */
#include "monitor/widgets/GauSenderHelpers.h"

#include <memory>

#include "monitor/widgets/IdleSenderHelper.h"
#include "monitor/widgets/RepeaterSenderHelper.h"

namespace {
std::unique_ptr<IdleSenderHelper>& IdleSlot() {
  static std::unique_ptr<IdleSenderHelper> slot;
  return slot;
}

std::unique_ptr<RepeaterSenderHelper>& RepeaterSlot() {
  static std::unique_ptr<RepeaterSenderHelper> slot;
  return slot;
}
}  // namespace

void GauCreateSenderHelper(int32_t kind, double seconds) {
  if (kind == 0) {
    // The old sender is destroyed before its successor is built; assignment alone would keep both
    // alive while the new one is constructed.
    IdleSlot().reset();
    IdleSlot() = std::make_unique<IdleSenderHelper>(seconds);
    IdleSlot()->Start();
  } else if (kind == 1) {
    RepeaterSlot().reset();
    RepeaterSlot() = std::make_unique<RepeaterSenderHelper>();
    RepeaterSlot()->Start(seconds);
  }
}

void GauDeleteSenderHelper(int32_t kind) {
  // Resetting an empty slot does nothing, so deleting twice does no harm.
  if (kind == 0) IdleSlot().reset();
  if (kind == 1) RepeaterSlot().reset();
}

void GauDeleteSenderHelpers() {
  GauDeleteSenderHelper(1);
  GauDeleteSenderHelper(0);
}

IdleSenderHelper* GauGetIdleSender() { return IdleSlot().get(); }

RepeaterSenderHelper* GauGetRepeaterSender() { return RepeaterSlot().get(); }
