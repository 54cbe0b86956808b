/*
 * Holds the drag data and allowed actions a pane fills in.
 */
#include "gui/dragdrop/NimUIDragStartParameter.h"

#include "gui/dragdrop/NimUIMimeDataMap.h"

NimUIDragStartParameter::NimUIDragStartParameter(const NimUIPoint& point)
    : mActions(kNimUIDragActionCopy), mPoint(point) {}

NimUIDragStartParameter::~NimUIDragStartParameter() = default;

void NimUIDragStartParameter::SetMimeData(NimUIMimeDataMap* map) {
  // Resetting to the same pointer would delete the map still held.
  if (map == mMap.get()) return;
  mMap.reset(map);
}
