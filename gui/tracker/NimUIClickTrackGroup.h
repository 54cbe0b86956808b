#pragma once

#include <memory>
#include <vector>

#include "gui/core/NimUIGeometry.h"
#include "gui/core/NimUIInputRecords.h"

class NimUIClickTrackDragObject;

// A pane's trackers and the press, drag and release sequence over them. The pane forwards its
// mouse buttons and moves here. Idle (no current tracker) -> pressed (a press hit a tracker) ->
// dragging (the first move with the button held) -> idle on the release, which ends in the
// released or the drag-ended callback.
class NimUIClickTrackGroup {
 public:
  NimUIClickTrackGroup();
  NimUIClickTrackGroup(const NimUIClickTrackGroup&) = delete;
  NimUIClickTrackGroup& operator=(const NimUIClickTrackGroup&) = delete;
  ~NimUIClickTrackGroup();

  // Takes the tracker over; trackers added first win where they overlap.
  void Add(NimUIClickTrackDragObject* tracker);
  // Deletes every tracker. Called from a tracker's own callback, the trackers live on until that
  // callback has returned, so the callback never runs on a deleted object.
  void Clear();
  // The first tracker whose rectangle holds the point, all four edges included, after rounding
  // each coordinate to the nearest integer (halves away from zero); null when none does.
  NimUIClickTrackDragObject* FindAt(const NimUIPoint& point) const;
  // Only the left button is tracked.
  bool MouseButton(const NimUIMouseRecord& mouse);
  bool MouseMove(const NimUIMouseRecord& mouse);

  bool IsDragging() const { return mDragging; }
  NimUIClickTrackDragObject* GetCurrent() const { return mCurrent; }
  int32_t Count() const { return static_cast<int32_t>(mTrackers.size()); }

 private:
  // Runs a callback of a tracker, holding back the deletion of trackers cleared meanwhile.
  template <class Callback>
  bool Call(const Callback& callback, const NimUIMouseRecord& mouse);

  bool mDragging;
  std::vector<std::unique_ptr<NimUIClickTrackDragObject>> mTrackers;
  NimUIClickTrackDragObject* mCurrent;
  int32_t mCallDepth;
  std::vector<std::unique_ptr<NimUIClickTrackDragObject>> mCleared;
};
