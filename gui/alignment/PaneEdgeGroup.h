#pragma once

#include <cstdint>
#include <vector>

class NimUIPane;
class PaneEdgeAligner;

// One edge of one pane in an edge-alignment group, with its offset from the group's line and the
// shift the alignment has applied to it so far (so that the next alignment can take it back).
struct PaneEdgeMember {
  int32_t mark;
  int32_t kind;
  NimUIPane* pane;
  int32_t offset;
  int32_t shift;
};

// A named line of a window along which pane edges are aligned, whatever container the panes lie
// in: a vertical line (a horizontal group, positions along x) for left and right edges, or a
// horizontal line (a vertical group, positions along y) for top and bottom edges. Positions are in
// the unscrolled coordinates of the window's root pane.
class PaneEdgeGroup {
 public:
  // Edge kinds of members.
  static constexpr int32_t kLeft = 0;
  // The pane stretches so that its right edge reaches the line.
  static constexpr int32_t kRight = 1;
  // The pane moves so that its right edge reaches the line.
  static constexpr int32_t kMovingRight = 2;
  static constexpr int32_t kTop = 3;
  static constexpr int32_t kBottom = 4;
  // The mark of a group that a propagation has recomputed.
  static constexpr uint8_t kRecomputed = 8;

  PaneEdgeGroup(PaneEdgeAligner* aligner, int32_t id, int32_t position, bool horizontal);
  PaneEdgeGroup(const PaneEdgeGroup&) = delete;
  PaneEdgeGroup& operator=(const PaneEdgeGroup&) = delete;

  int32_t GetID() const { return mID; }
  bool IsHorizontal() const { return mHorizontal != 0; }
  int32_t GetPosition() const { return mPosition; }
  void SetPosition(int32_t position) { mPosition = position; }
  PaneEdgeGroup* GetNext() const { return mNext; }
  void SetNext(PaneEdgeGroup* next) { mNext = next; }
  uint8_t GetMark() const { return mMark; }
  void SetMark(uint8_t mark) { mMark = mark; }
  const std::vector<PaneEdgeMember>& GetMembers() const { return mMembers; }

  void AddMember(NimUIPane* pane, int32_t kind, int32_t offset);
  // Answers whether the pane had a member here.
  bool RemovePane(NimUIPane* pane);
  // The member of that edge of the pane (the right edge matches both right kinds); null when none.
  const PaneEdgeMember* FindMember(const NimUIPane* pane, int32_t kind) const;
  void ClearMemberMarks();

  // Position 0 and every applied shift taken back.
  void Undo();
  // The line that the right (bottom) members need: the largest of 0 and, per member, its pane's
  // minimum right (bottom) edge less the offset; a pane that is not shown takes no room.
  int32_t ComputePosition() const;
  // Moves and stretches the members onto the line, adding to their shifts.
  void Apply();
  // Whether this group holds the far edge (right or bottom) of a pane whose near edge (left or
  // top) lies in the other group: the other must be placed first.
  bool DependsOn(const PaneEdgeGroup* other) const;

  // Shown for alignment: visible along the super-pane chain, where a page of a tab pane is judged
  // by its tab pane and a 'dlvi' pane always counts.
  static bool CountsAsShown(const NimUIPane* pane);

 private:
  int32_t mID;
  PaneEdgeAligner* mAligner;
  PaneEdgeGroup* mNext;
  int32_t mPosition;
  uint8_t mHorizontal;
  uint8_t mMark;
  std::vector<PaneEdgeMember> mMembers;
};
