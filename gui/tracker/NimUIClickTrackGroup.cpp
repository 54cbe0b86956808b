/*
 * Routes mouse records to the tracker that took the press and keeps cleared trackers alive while
 * callbacks run. A press picks mCurrent by position; held moves and the release then go to it
 * wherever the pointer is, while moves without a button look up the tracker afresh.
 */
#include "gui/tracker/NimUIClickTrackGroup.h"

#include <iterator>

#include "gui/tracker/NimUIClickTrackDragObject.h"

namespace {
int32_t RoundHalfAway(double value) { return static_cast<int32_t>(value >= 0.0 ? value + 0.5 : value - 0.5); }
}  // namespace

NimUIClickTrackGroup::NimUIClickTrackGroup() : mDragging(false), mCurrent(nullptr), mCallDepth(0) {}

NimUIClickTrackGroup::~NimUIClickTrackGroup() = default;

void NimUIClickTrackGroup::Add(NimUIClickTrackDragObject* tracker) {
  if (tracker != nullptr) mTrackers.emplace_back(tracker);
}

void NimUIClickTrackGroup::Clear() {
  mDragging = false;
  mCurrent = nullptr;
  if (mCallDepth > 0) {
    // The trackers change owner instead of dying, because the running callback is itself a member
    // of one of them.
    std::move(mTrackers.begin(), mTrackers.end(), std::back_inserter(mCleared));
  }
  mTrackers.clear();
}

NimUIClickTrackDragObject* NimUIClickTrackGroup::FindAt(const NimUIPoint& point) const {
  const int32_t v = RoundHalfAway(point.v);
  const int32_t h = RoundHalfAway(point.h);
  for (const auto& tracker : mTrackers) {
    const NimUIRect& r = tracker->GetRect();
    if (r.top <= v && v <= r.bottom && r.left <= h && h <= r.right) return tracker.get();
  }
  return nullptr;
}

template <class Callback>
bool NimUIClickTrackGroup::Call(const Callback& callback, const NimUIMouseRecord& mouse) {
  struct Depth {
    explicit Depth(NimUIClickTrackGroup* group) : mGroup(group) { ++mGroup->mCallDepth; }
    ~Depth() {
      // Callbacks can nest, so only the outermost call's return empties the list.
      if (--mGroup->mCallDepth == 0) mGroup->mCleared.clear();
    }
    NimUIClickTrackGroup* mGroup;
  } depth(this);
  return callback(mouse);
}

bool NimUIClickTrackGroup::MouseButton(const NimUIMouseRecord& mouse) {
  if (mouse.button != 0) return false;
  if (mouse.pressed != 0) {
    mCurrent = FindAt(NimUIPoint{mouse.v, mouse.h});
    return mCurrent != nullptr && Call(mCurrent->pressed, mouse);
  }
  bool result = false;
  if (mDragging) {
    if (mCurrent != nullptr) {
      NimUIMouseRecord move = mouse;
      // The release arrives with pressed 0, but dragEnded takes a move record, so the held state
      // is filled in.
      move.pressed = 1;
      move.button = static_cast<int32_t>(kNimUIButtonBitLeft);
      result = Call(mCurrent->dragEnded, move);
      mCurrent = nullptr;
    }
    mDragging = false;
    return result;
  }
  if (mCurrent == nullptr) return false;
  result = Call(mCurrent->released, mouse);
  mCurrent = nullptr;
  return result;
}

bool NimUIClickTrackGroup::MouseMove(const NimUIMouseRecord& mouse) {
  if (mouse.pressed != 0) {
    const bool began = !mDragging;
    // Set even without a current tracker, so the release takes the drag branch. Setting it before
    // the callback lets a Clear made inside dragBegan leave it false.
    mDragging = true;
    if (mCurrent == nullptr) return false;
    return Call(began ? mCurrent->dragBegan : mCurrent->dragMoved, mouse);
  }
  NimUIClickTrackDragObject* under = FindAt(NimUIPoint{mouse.v, mouse.h});
  return under != nullptr && Call(under->hover, mouse);
}
