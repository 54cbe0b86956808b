/*
 * Holds the members of one alignment line and turns the needs of their panes into a position, and
 * that position into pane moves. ComputePosition reads only the far edges (right or bottom), while
 * Apply also carries the near edges (left or top) along, which is how one group's line pushes
 * panes that another group measures. Apply records what it did in each member's shift and Undo
 * reverses exactly that, so Undo has to come before a new computation. DependsOn tells the caller
 * which of two groups must be placed first.
 */
#include "gui/alignment/PaneEdgeGroup.h"

#include <algorithm>

#include "gui/pane/NimUIPane.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
bool IsFarEdge(int32_t kind) {
  return kind == PaneEdgeGroup::kRight || kind == PaneEdgeGroup::kMovingRight || kind == PaneEdgeGroup::kBottom;
}

bool IsNearEdge(int32_t kind) { return kind == PaneEdgeGroup::kLeft || kind == PaneEdgeGroup::kTop; }
}  // namespace

PaneEdgeGroup::PaneEdgeGroup(PaneEdgeAligner* aligner, int32_t id, int32_t position, bool horizontal)
    : mID(id), mAligner(aligner), mNext(nullptr), mPosition(position), mHorizontal(horizontal ? 1 : 0), mMark(0) {}

void PaneEdgeGroup::AddMember(NimUIPane* pane, int32_t kind, int32_t offset) {
  if (pane == nullptr) return;
  // The shift starts at 0, which takes the pane's present place as the one that Undo returns to.
  mMembers.push_back(PaneEdgeMember{0, kind, pane, offset, 0});
}

// Takes out all members of the pane, as one pane may have both its near and its far edge in the
// same group.
bool PaneEdgeGroup::RemovePane(NimUIPane* pane) {
  const auto first = std::remove_if(mMembers.begin(), mMembers.end(),
                                    [pane](const PaneEdgeMember& member) { return member.pane == pane; });
  if (first == mMembers.end()) return false;
  mMembers.erase(first, mMembers.end());
  return true;
}

// The pointer leads into mMembers and holds only until members are added or removed.
const PaneEdgeMember* PaneEdgeGroup::FindMember(const NimUIPane* pane, int32_t kind) const {
  const bool right = kind == kRight || kind == kMovingRight;
  for (const PaneEdgeMember& member : mMembers) {
    if (member.pane != pane) continue;
    if (member.kind == kind || (right && (member.kind == kRight || member.kind == kMovingRight))) return &member;
  }
  return nullptr;
}

void PaneEdgeGroup::ClearMemberMarks() {
  for (PaneEdgeMember& member : mMembers) member.mark = 0;
}

bool PaneEdgeGroup::CountsAsShown(const NimUIPane* pane) {
  for (const NimUIPane* walk = pane; walk != nullptr;) {
    // Asked before the visibility flag, so a hidden 'dlvi' pane, or one below hidden panes, still
    // ends the walk with true.
    if (walk->GetPaneKind() == FourCharCode("dlvi")) return true;
    const NimUIPane* super = walk->GetSuperPane();
    // The pages of a tab pane are hidden but one; they all keep their room.
    if (super != nullptr && super->GetPaneKind() == FourCharCode("ctab")) {
      // Goes on with the tab pane without reading the page's own flag; if the tab pane itself is
      // hidden, the answer is still false.
      walk = super;
      continue;
    }
    if (!walk->GetVisibleFlag()) return false;
    walk = super;
  }
  return true;
}

void PaneEdgeGroup::Undo() {
  mPosition = 0;
  // A copy: moving a pane may make it leave a window and so this group.
  const std::vector<PaneEdgeMember> members = mMembers;
  for (const PaneEdgeMember& member : members) {
    if (member.shift == 0) continue;
    switch (member.kind) {
      case kLeft:
      // A moving right edge was shifted by moving the whole pane, as a left edge is, while kRight
      // was stretched and has to shrink back.
      case kMovingRight:
        member.pane->MoveBy(-member.shift, 0);
        break;
      case kRight:
        member.pane->MoveAndResizeBy(0, 0, -member.shift, 0, true);
        break;
      case kTop:
        member.pane->MoveBy(0, -member.shift);
        break;
      case kBottom:
        member.pane->MoveAndResizeBy(0, 0, 0, -member.shift, true);
        break;
      default:
        break;
    }
  }
  // Clears the group's own members and not the copy, since the moves above may have changed the
  // list.
  for (PaneEdgeMember& member : mMembers) member.shift = 0;
}

int32_t PaneEdgeGroup::ComputePosition() const {
  int32_t position = 0;
  for (const PaneEdgeMember& member : mMembers) {
    const bool counts =
        mHorizontal != 0 ? (member.kind == kRight || member.kind == kMovingRight) : member.kind == kBottom;
    if (!counts) continue;
    const NimUIRect frame = member.pane->GetUnscrolledFrame();
    const int32_t start = mHorizontal != 0 ? frame.left : frame.top;
    // A pane that is not shown asks only for its own near edge, without size or offset.
    int32_t needed = start;
    if (CountsAsShown(member.pane)) {
      int32_t width = 0;
      int32_t height = 0;
      // The minimum size is used and not the present one, so that a stretched pane does not ask
      // for the room it was given. A pane at 0 with a minimum width of 80 and an offset of -5
      // needs the line at 0 + 80 + 5 = 85.
      member.pane->GetMinimumSize(&width, &height);
      needed = start + (mHorizontal != 0 ? width : height) - member.offset;
    }
    position = std::max(position, needed);
  }
  return position;
}

void PaneEdgeGroup::Apply() {
  // Walks by index and tests the size each time, because a move may shorten the list and would
  // invalidate iterators.
  for (size_t index = 0; index < mMembers.size(); ++index) {
    // By value: the moves below may reach back into this group.
    const PaneEdgeMember member = mMembers[index];
    const NimUIRect frame = member.pane->GetUnscrolledFrame();
    int32_t applied = 0;
    const int32_t target = mPosition + member.offset;
    if (mHorizontal != 0) {
      if (member.kind == kLeft) {
        // A near edge goes to its target in either direction, so the shift may be negative.
        applied = (CountsAsShown(member.pane) ? target : mPosition) - frame.left;
        if (applied != 0) member.pane->MoveBy(applied, 0);
      } else if (member.kind == kRight && frame.right < target) {
        // Far edges are only pushed outward: with the line at 85 and an offset of -5 the target is
        // 80, so an edge at 60 gains 20 and one at 90 stays.
        applied = target - frame.right;
        member.pane->MoveAndResizeBy(0, 0, applied, 0, true);
      } else if (member.kind == kMovingRight && frame.right < target) {
        applied = target - frame.right;
        member.pane->MoveBy(applied, 0);
      }
    } else {
      if (member.kind == kTop) {
        applied = (CountsAsShown(member.pane) ? target : mPosition) - frame.top;
        if (applied != 0) member.pane->MoveBy(0, applied);
      } else if (member.kind == kBottom && frame.bottom < target) {
        applied = target - frame.bottom;
        member.pane->MoveAndResizeBy(0, 0, 0, applied, true);
      }
    }
    // The shift is recorded only if the same pane still stands at this index after the move. It is
    // added up, so that one Undo takes back several applications.
    if (applied != 0 && index < mMembers.size() && mMembers[index].pane == member.pane) {
      mMembers[index].shift += applied;
    }
  }
}

bool PaneEdgeGroup::DependsOn(const PaneEdgeGroup* other) const {
  // A group holding both edges of one pane must not wait for itself, or it could never be chained.
  if (other == nullptr || other == this || other->mHorizontal != mHorizontal) return false;
  for (const PaneEdgeMember& member : mMembers) {
    if (!IsFarEdge(member.kind)) continue;
    for (const PaneEdgeMember& near : other->mMembers) {
      if (near.pane == member.pane && IsNearEdge(near.kind)) return true;
    }
  }
  return false;
}
