/*
 * Keeps the edge groups of a window in dependency order and moves panes until their edges meet the
 * groups' lines. Making groups and adding members only collects; panes move in RealignAll, which
 * takes back earlier shifts, links the groups into one chain for each direction and walks the
 * chains, and in MoveGroupBy, which shifts one line and recomputes just the groups that follow
 * from it. The chains are bare pointers between groups owned by mGroups, so creating or deleting a
 * group has to reset or repair them. Two flags control entry: mAligning stops alignments nested
 * inside pane moves, and mBusy holds back MoveGroupBy.
 */
#include "gui/alignment/PaneEdgeAligner.h"

#include <algorithm>

#include "gui/pane/NimUIPane.h"
#include "gui/window/NimUIWindow.h"

namespace {
// Only lines before this position are ordered into a chain.
constexpr int32_t kChainSearchLimit = 20000;

// Holds the aligner busy for the length of one alignment, also when a move throws.
class Aligning {
 public:
  Aligning(bool* busy, bool* aligning) : mBusy(busy), mAligning(aligning) {
    *mBusy = true;
    *mAligning = true;
  }
  // Clears the busy flag instead of restoring its former value; that is how the first RealignAll
  // ends the state set by the constructor.
  ~Aligning() {
    *mBusy = false;
    *mAligning = false;
  }
  Aligning(const Aligning&) = delete;
  Aligning& operator=(const Aligning&) = delete;

 private:
  bool* mBusy;
  bool* mAligning;
};
}  // namespace

PaneEdgeAligner::PaneEdgeAligner(NimUIWindow* window)
    : mWindow(window),
      mVerticalHead(nullptr),
      mHorizontalHead(nullptr),
      mChainsValid(false),
      mBusy(true),
      mAligning(false) {}

PaneEdgeAligner::~PaneEdgeAligner() = default;

// For an id that exists already, the position and direction passed in are ignored and the group
// comes back unchanged.
PaneEdgeGroup* PaneEdgeAligner::GetOrCreateGroup(int32_t id, int32_t position, bool horizontal) {
  PaneEdgeGroup* found = FindGroup(id);
  if (found != nullptr) return found;
  if (mWindow != nullptr && id >= kWindowLeft && id <= kWindowBottom) {
    int32_t width = 0;
    int32_t height = 0;
    mWindow->GetContentSize(&width, &height);
    // The right edge takes the content width, the bottom edge the content height, and the left and
    // top edges 0. This is read once, when the group is made.
    position = id == kWindowRight ? width : (id == kWindowBottom ? height : 0);
  }
  mGroups.push_back(std::make_unique<PaneEdgeGroup>(this, id, position, horizontal));
  // Both heads and all links are dropped together, so no walk can follow a chain that lacks the
  // new group.
  mVerticalHead = nullptr;
  mHorizontalHead = nullptr;
  for (const auto& group : mGroups) group->SetNext(nullptr);
  mChainsValid = false;
  // The pointer stays good when mGroups grows, because the vector moves only the owning pointers
  // and not the groups.
  return mGroups.back().get();
}

PaneEdgeGroup* PaneEdgeAligner::FindGroup(int32_t id) const {
  for (const auto& group : mGroups) {
    if (group->GetID() == id) return group.get();
  }
  return nullptr;
}

PaneEdgeGroup* PaneEdgeAligner::GetGroup(int32_t index) const {
  if (index < 0 || index >= CountGroups()) return nullptr;
  return mGroups[static_cast<size_t>(index)].get();
}

void PaneEdgeAligner::AddMember(PaneEdgeGroup* group, NimUIPane* pane, int32_t kind, int32_t offset) {
  if (group != nullptr) group->AddMember(pane, kind, offset);
}

bool PaneEdgeAligner::FindEdgeGroup(const NimUIPane* pane, int32_t kind, int32_t* groupID, int32_t* offset) const {
  // The kind of edge decides the direction, so groups of the other direction are passed over
  // without searching their members.
  const bool horizontal =
      kind == PaneEdgeGroup::kLeft || kind == PaneEdgeGroup::kRight || kind == PaneEdgeGroup::kMovingRight;
  for (const auto& group : mGroups) {
    if (group->IsHorizontal() != horizontal) continue;
    const PaneEdgeMember* member = group->FindMember(pane, kind);
    if (member == nullptr) continue;
    if (groupID != nullptr) *groupID = group->GetID();
    if (offset != nullptr) *offset = member->offset;
    return true;
  }
  return false;
}

// Bridges the gap the group leaves, in whichever chain it stands. It must run before the group is
// destroyed, or a head or a neighbour would keep a dangling pointer. The remaining order still
// holds, since leaving out a group adds no dependency.
void PaneEdgeAligner::Unchain(PaneEdgeGroup* group) {
  for (PaneEdgeGroup** link : {&mVerticalHead, &mHorizontalHead}) {
    if (*link == group) *link = group->GetNext();
  }
  for (const auto& other : mGroups) {
    if (other->GetNext() == group) other->SetNext(group->GetNext());
  }
  group->SetNext(nullptr);
}

void PaneEdgeAligner::RemovePane(NimUIPane* pane) {
  for (size_t index = 0; index < mGroups.size();) {
    PaneEdgeGroup* group = mGroups[index].get();
    // Both conditions matter: a group that never had a member, such as one just created, is not
    // deleted here.
    if (group->RemovePane(pane) && group->GetMembers().empty()) {
      Unchain(group);
      mGroups.erase(mGroups.begin() + static_cast<std::ptrdiff_t>(index));
      // The index stays, because the next group has slid into this place.
      continue;
    }
    ++index;
  }
}

// Picks, again and again, the group with the smallest position among those that wait for no other
// unchained group, and appends it.
PaneEdgeGroup* PaneEdgeAligner::BuildChain(bool horizontal) {
  std::vector<PaneEdgeGroup*> unchained;
  for (const auto& group : mGroups) {
    if (group->IsHorizontal() == horizontal) unchained.push_back(group.get());
  }
  PaneEdgeGroup* head = nullptr;
  PaneEdgeGroup* tail = nullptr;
  for (;;) {
    PaneEdgeGroup* best = nullptr;
    // Starting at the limit keeps out groups at or beyond it, and with them those that wait for
    // them. The strict comparison below lets the group created earlier win a tie, which decides
    // the order after an Undo has set all positions to 0.
    int32_t bestPosition = kChainSearchLimit;
    for (PaneEdgeGroup* candidate : unchained) {
      // Only groups still unchained are asked, so a dependency stops counting once the group it
      // points to has its place.
      const bool waits = std::any_of(unchained.begin(), unchained.end(),
                                     [candidate](const PaneEdgeGroup* other) { return candidate->DependsOn(other); });
      if (waits) continue;
      if (candidate->GetPosition() < bestPosition) {
        best = candidate;
        bestPosition = candidate->GetPosition();
      }
    }
    // Nothing left, or only groups caught in a cycle: those stay out of the chain.
    if (best == nullptr) break;
    if (tail == nullptr) {
      head = best;
    } else {
      tail->SetNext(best);
    }
    tail = best;
    unchained.erase(std::find(unchained.begin(), unchained.end(), best));
  }
  return head;
}

void PaneEdgeAligner::BuildChains() {
  // BuildChain sets links only between groups it picks, so old links would otherwise survive on
  // the tail and on groups left out.
  for (const auto& group : mGroups) group->SetNext(nullptr);
  mVerticalHead = BuildChain(false);
  mHorizontalHead = BuildChain(true);
  mChainsValid = true;
}

void PaneEdgeAligner::RealignAll() {
  if (mAligning) return;
  Aligning aligning(&mBusy, &mAligning);
  // All groups are taken back before one is placed, because a pane can have edges in several
  // groups and its frame must be free of every old shift when it is measured.
  for (const auto& group : mGroups) group->Undo();
  BuildChains();
  for (PaneEdgeGroup* head : {mVerticalHead, mHorizontalHead}) {
    for (PaneEdgeGroup* group = head; group != nullptr; group = group->GetNext()) {
      // Chain order makes this work: the near edges of the panes measured here were already put in
      // place by earlier groups.
      group->SetPosition(group->ComputePosition());
      group->Apply();
    }
  }
}

void PaneEdgeAligner::MoveGroupBy(int32_t groupID, int32_t amount) { MoveGroupBy(FindGroup(groupID), amount); }

void PaneEdgeAligner::MoveGroupBy(PaneEdgeGroup* group, int32_t amount) {
  if (group == nullptr || amount == 0 || mBusy || mAligning) return;
  Aligning aligning(&mBusy, &mAligning);
  // Groups made since the last full alignment are ordered in now, so that what depends on the
  // moved line follows it.
  if (!mChainsValid) BuildChains();
  PaneEdgeGroup* head = group->IsHorizontal() ? mHorizontalHead : mVerticalHead;
  // Marks stay behind after a move, so they are cleared first; otherwise groups of an earlier move
  // would count as recomputed in this one.
  for (PaneEdgeGroup* walk = head; walk != nullptr; walk = walk->GetNext()) {
    walk->SetMark(0);
    walk->ClearMemberMarks();
  }
  // Saved first because Undo sets the position to 0. A line at 65 moved by 20 is applied anew at
  // 85.
  const int32_t position = group->GetPosition();
  group->Undo();
  group->SetPosition(position + amount);
  group->Apply();
  group->SetMark(PaneEdgeGroup::kRecomputed);

  PaneEdgeGroup* start = head;
  while (start != nullptr && start != group) start = start->GetNext();
  // A group outside the chain, for instance one in a cycle, has been moved by now, but nothing is
  // made to follow it.
  if (start == nullptr) return;
  for (PaneEdgeGroup* later = start->GetNext(); later != nullptr; later = later->GetNext()) {
    bool follows = false;
    // Only groups earlier in the chain need asking, since whatever a chained group depends on
    // stands before it.
    for (PaneEdgeGroup* before = head; before != later && !follows; before = before->GetNext()) {
      follows = before->GetMark() == PaneEdgeGroup::kRecomputed && later->DependsOn(before);
    }
    if (!follows) continue;
    later->Undo();
    // The follower is placed by what its members need now and not by the amount, so it may move by
    // less, or not at all.
    later->SetPosition(later->ComputePosition());
    later->Apply();
    later->SetMark(PaneEdgeGroup::kRecomputed);
  }
}
