/*
 * Stores selected tree paths in a sorted set and renumbers them when siblings are inserted or
 * removed. The order puts a node's descendants in one run, so lower bounds find the affected
 * range, which ShiftPaths takes out and puts back with new indices. Lead and anchor lie outside
 * the set and are adjusted separately. An open batch defers the notification to the outermost
 * EndChanges, which compares the set with the snapshot from its start.
 */
#include "gui/model/NimUITreeSelection.h"

#include <vector>

namespace {
NimUITreePath Child(const NimUITreePath& parent, int32_t index) {
  NimUITreePath child(parent);
  child.PushBack(index);
  return child;
}

// A lead or anchor below parent, which therefore has an index at parent's depth.
bool BelowParent(const NimUITreePath& parent, const NimUITreePath& path) {
  return path.IsValid() && parent.IsAncestorOf(path);
}
}  // namespace

NimUITreeSelection::NimUITreeSelection() {
  mLead.Clear();
  mAnchor.Clear();
}

NimUITreeSelection::NimUITreeSelection(const NimUITreeSelection& other)
    : NimSys::Broadcaster(),
      mBatchDepth(other.mBatchDepth),
      mSnapshot(other.mSnapshot),
      mLead(other.mLead),
      mAnchor(other.mAnchor),
      mSelected(other.mSelected) {}

void NimUITreeSelection::SetSelected(const NimUITreePath& path, bool select) {
  if (select) {
    if (!mSelected.insert(path).second) return;
    mLead = path;
    mAnchor = path;
  } else {
    if (mSelected.erase(path) == 0) return;
    if (mLead == path) mLead.Clear();
    // The lead goes first: an anchor on the same path becomes invalid with it, otherwise the
    // anchor falls back to the lead.
    if (mAnchor == path) mAnchor = mLead;
  }
  Changed();
}

void NimUITreeSelection::Clear() {
  mSelected.clear();
  mLead.Clear();
  mAnchor.Clear();
  Changed();
}

void NimUITreeSelection::BeginChanges() {
  if (mBatchDepth == 0) mSnapshot = mSelected;
  ++mBatchDepth;
}

void NimUITreeSelection::EndChanges() {
  if (mBatchDepth == 0) return;
  if (--mBatchDepth > 0) return;
  // Sets are compared, so selecting and deselecting the same path sends nothing, and neither does
  // moving only the lead or anchor.
  const bool changed = mSelected != mSnapshot;
  mSnapshot.clear();
  if (changed) BroadcastMessage(kSelectionChanged, nullptr);
}

void NimUITreeSelection::NodesInserted(const NimUITreePath& parent, int32_t first, int32_t last) {
  const int32_t count = last - first + 1;
  if (count <= 0 || !parent.IsValid()) return;
  const int32_t depth = parent.GetDepth();
  BeginChanges();
  // Inserting children 1 to 2 of the root moves {1, 4} to {3, 4}; {0, 7} sorts before {1} and
  // stays.
  ShiftPaths(mSelected.lower_bound(Child(parent, first)), EndOfChildren(parent), depth, count);
  for (NimUITreePath* follower : {&mLead, &mAnchor}) {
    if (BelowParent(parent, *follower) && follower->GetIndexAt(depth) >= first) {
      follower->SetIndexAt(depth, follower->GetIndexAt(depth) + count);
    }
  }
  EndChanges();
}

void NimUITreeSelection::NodesRemoved(const NimUITreePath& parent, int32_t first, int32_t last) {
  const int32_t count = last - first + 1;
  if (count <= 0 || !parent.IsValid()) return;
  const int32_t depth = parent.GetDepth();
  BeginChanges();
  const NimUITreePath afterRemoved = Child(parent, last + 1);
  // Children 1 to 2 of the root leave with their descendants, since {2, 9} sorts before {3}; then
  // {3, 4} becomes {1, 4}.
  mSelected.erase(mSelected.lower_bound(Child(parent, first)), mSelected.lower_bound(afterRemoved));
  ShiftPaths(mSelected.lower_bound(afterRemoved), EndOfChildren(parent), depth, -count);
  if (BelowParent(parent, mLead)) {
    const int32_t index = mLead.GetIndexAt(depth);
    if (index > last) {
      mLead.SetIndexAt(depth, index - count);
    } else if (index >= first) {
      mLead.Clear();
    }
  }
  if (BelowParent(parent, mAnchor)) {
    const int32_t index = mAnchor.GetIndexAt(depth);
    if (index > last) {
      mAnchor.SetIndexAt(depth, index - count);
    } else if (index >= first) {
      mAnchor = mLead;
    }
  }
  EndChanges();
}

NimUITreeSelection NimUITreeSelection::WithoutDescendants() const {
  NimUITreeSelection result;
  for (const NimUITreePath& path : mSelected) {
    NimUITreePath ancestor(path);
    bool covered = false;
    while (!covered && ancestor.GetDepth() > 0) {
      // The root path is tested too, so a selected root covers every other path; {1}, {1, 2} and
      // {2, 0} give {1} and {2, 0}.
      ancestor.PopBack();
      covered = mSelected.count(ancestor) != 0;
    }
    if (!covered) result.SetSelected(path, true);
  }
  return result;
}

void NimUITreeSelection::Changed() {
  if (mBatchDepth == 0) BroadcastMessage(kSelectionChanged, nullptr);
}

NimUITreeSelection::const_iterator NimUITreeSelection::EndOfChildren(const NimUITreePath& parent) const {
  // The root has no sibling to bound its descendants; for parent {2} the bound is {3}.
  if (parent.GetDepth() == 0) return mSelected.end();
  NimUITreePath nextSibling(parent);
  ++nextSibling.Back();
  return mSelected.lower_bound(nextSibling);
}

void NimUITreeSelection::ShiftPaths(const_iterator begin, const_iterator end, int32_t depth, int32_t delta) {
  std::vector<NimUITreePath> shifted(begin, end);
  // Set keys can't be changed in place, and the whole range leaves first so that a moved path
  // can't meet one still waiting to move.
  mSelected.erase(begin, end);
  for (NimUITreePath& path : shifted) {
    path.SetIndexAt(depth, path.GetIndexAt(depth) + delta);
    mSelected.insert(path);
  }
}
