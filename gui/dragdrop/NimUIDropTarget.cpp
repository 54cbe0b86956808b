/*
 * Turns one platform drag into calls on one pane. DragEnter must come first, because it stores the
 * map that DragOver and Drop pass on; DragLeave or Drop ends the drag and frees it. The pane may
 * narrow the allowed actions before one is chosen.
 */
#include "gui/dragdrop/NimUIDropTarget.h"

#include "gui/core/NimUIInputRecords.h"
#include "gui/cursor/NimUIDragManager.h"
#include "gui/dragdrop/NimUIDragActions.h"
#include "gui/dragdrop/NimUIDragParameter.h"
#include "gui/dragdrop/NimUIDropParameter.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/pane/NimUIPane.h"

// Starting from the current time delays the first scroll request by a full interval.
NimUIDropTarget::NimUIDropTarget(NimUIPane* pane, uint32_t now) : mPane(pane), mLastAutoScroll(now) {}

NimUIDropTarget::~NimUIDropTarget() = default;

// With move and copy allowed (3), the answer is move, or copy with Control; with only move
// allowed, Control changes nothing.
int32_t NimUIDropTarget::ChooseAction(int32_t actions, uint32_t modifiers) {
  if ((modifiers & kNimUIModifierControl) != 0 && (actions & kNimUIDragActionCopy) != 0) return kNimUIDragActionCopy;
  if ((actions & kNimUIDragActionMove) != 0) return kNimUIDragActionMove;
  if ((actions & kNimUIDragActionCopy) != 0) return kNimUIDragActionCopy;
  return kNimUIDragActionNone;
}

int32_t NimUIDropTarget::DragEnter(NimUIMimeDataMap* map, const NimUIPoint& point, int32_t allowed,
                                   uint32_t modifiers) {
  mMap.reset(map);
  NimUIDragParameter drag(mMap.get(), point, NimUIDragManager::Get()->GetDragSourcePane(), allowed);
  if (!mPane->DragEnter(&drag)) return kNimUIDragActionNone;
  return ChooseAction(drag.GetActions(), modifiers);
}

int32_t NimUIDropTarget::DragOver(const NimUIPoint& point, int32_t allowed, uint32_t modifiers, uint32_t now) {
  NimUIDragParameter drag(mMap.get(), point, NimUIDragManager::Get()->GetDragSourcePane(), allowed);
  const int32_t action = mPane->DragOver(&drag) ? ChooseAction(drag.GetActions(), modifiers) : kNimUIDragActionNone;
  // The clock wraps; only the difference of two readings counts.
  if (static_cast<uint32_t>(now - mLastAutoScroll) > kAutoScrollInterval) {
    // A last reading of 4294967280 and a new one of 48 differ by 64, which exceeds 50, so the pane
    // scrolls.
    mLastAutoScroll = now;
    mPane->DispatchAutoScroll(point);
  }
  return action;
}

void NimUIDropTarget::DragLeave() {
  // The pane is told before the map is freed, as it was given that pointer.
  mPane->DragLeave();
  mMap.reset();
}

int32_t NimUIDropTarget::Drop(const NimUIPoint& point, int32_t allowed, uint32_t modifiers) {
  NimUIDragManager* manager = NimUIDragManager::Get();
  NimUIPane* source = manager->GetDragSourcePane();
  NimUIDragParameter drag(mMap.get(), point, source, allowed);
  int32_t action = mPane->DragOver(&drag) ? ChooseAction(drag.GetActions(), modifiers) : kNimUIDragActionNone;
  if (action != kNimUIDragActionNone) {
    manager->SetLastDropPane(mPane);
    NimUIDropParameter drop(mMap.get(), point, source, action);
    if (!mPane->Drop(&drop)) action = kNimUIDragActionNone;
  }
  mMap.reset();
  return action;
}
