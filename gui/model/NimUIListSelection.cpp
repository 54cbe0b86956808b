/*
 * Keeps the selected rows in a sorted set, with lead and anchor beside it. Direct edits report
 * through Changed, which is silent inside a batch; the outermost EndChanges then compares the set
 * with the snapshot taken at the start. Row shifts open a batch themselves, so they nest inside a
 * caller's.
 */
#include "gui/model/NimUIListSelection.h"

void NimUIListSelection::SetSelected(int32_t row, bool select) {
  if (select) {
    if (!mSelected.insert(row).second) return;
    mLead = row;
    mAnchor = row;
  } else {
    if (mSelected.erase(row) == 0) return;
    if (mLead == row) mLead = -1;
    // Runs after the lead is cleared: with both on row 5, deselecting 5 sets both to -1.
    if (mAnchor == row) mAnchor = mLead;
  }
  Changed();
}

void NimUIListSelection::Clear() {
  mLead = -1;
  mAnchor = -1;
  mSelected.clear();
  Changed();
}

void NimUIListSelection::BeginChanges() {
  if (mBatchDepth == 0) mSnapshot = mSelected;
  ++mBatchDepth;
}

void NimUIListSelection::EndChanges() {
  // An end without a begin is ignored, which keeps the depth from going below 0.
  if (mBatchDepth == 0) return;
  if (--mBatchDepth > 0) return;
  const bool changed = mSelected != mSnapshot;
  mSnapshot.clear();
  if (changed) BroadcastMessage(kSelectionChanged, nullptr);
}

void NimUIListSelection::RowsInserted(int32_t first, int32_t last) {
  const int32_t count = last - first + 1;
  if (count <= 0) return;
  BeginChanges();
  std::set<int32_t> shifted;
  // Inserting rows 2 to 3 moves row 2 to 4 and leaves row 1.
  for (int32_t row : mSelected) shifted.insert(row >= first ? row + count : row);
  mSelected.swap(shifted);
  if (mLead >= first) mLead += count;
  if (mAnchor >= first) mAnchor += count;
  EndChanges();
}

void NimUIListSelection::RowsRemoved(int32_t first, int32_t last) {
  const int32_t count = last - first + 1;
  if (count <= 0) return;
  BeginChanges();
  std::set<int32_t> kept;
  for (int32_t row : mSelected) {
    if (row < first) {
      kept.insert(row);
    } else if (row > last) {
      // Removing rows 2 to 3 drops row 3 and moves row 5 to 3.
      kept.insert(row - count);
    }
  }
  mSelected.swap(kept);
  if (mLead > last) {
    mLead -= count;
  } else if (mLead >= first) {
    mLead = -1;
  }
  if (mAnchor > last) {
    mAnchor -= count;
  } else if (mAnchor >= first) {
    // The lead is already adjusted here, so the anchor takes its new value.
    mAnchor = mLead;
  }
  EndChanges();
}

void NimUIListSelection::Changed() {
  if (mBatchDepth == 0) BroadcastMessage(kSelectionChanged, nullptr);
}
