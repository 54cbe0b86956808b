#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/alignment/PaneEdgeGroup.h"

class NimUIPane;
class NimUIWindow;

// The edge-alignment groups of one window, owned by it. Panes built from descriptions put their
// edges into groups; a full alignment places each group's line where its widest (tallest) member
// needs it and moves or stretches the members onto it, group after group in dependency order, so
// that columns and rows of panes line up across containers without a layout object.
class PaneEdgeAligner {
 public:
  // The window's own edges: groups of these ids lie on the window's content rectangle.
  static constexpr int32_t kWindowLeft = 100000;
  static constexpr int32_t kWindowRight = 100001;
  static constexpr int32_t kWindowTop = 100002;
  static constexpr int32_t kWindowBottom = 100003;

  explicit PaneEdgeAligner(NimUIWindow* window);
  PaneEdgeAligner(const PaneEdgeAligner&) = delete;
  PaneEdgeAligner& operator=(const PaneEdgeAligner&) = delete;
  ~PaneEdgeAligner();

  // The group of that id, else a new one at the position (a window edge's at that edge, whatever
  // was asked); a new group leaves the chains to be ordered again.
  PaneEdgeGroup* GetOrCreateGroup(int32_t id, int32_t position, bool horizontal);
  PaneEdgeGroup* FindGroup(int32_t id) const;
  void AddMember(PaneEdgeGroup* group, NimUIPane* pane, int32_t kind, int32_t offset);
  // The group holding that edge of the pane, with the member's offset (the right edge matches
  // both right kinds); false when the edge is in no group.
  bool FindEdgeGroup(const NimUIPane* pane, int32_t kind, int32_t* groupID, int32_t* offset) const;
  // The pane leaves every group; a group it leaves empty is deleted.
  void RemovePane(NimUIPane* pane);
  // Takes every group back, orders the chains and places the vertical groups, then the horizontal
  // ones. The first call ends the busy state the aligner starts in.
  void RealignAll();
  // Moves a group's line by the amount and then every later group of its chain that depends on
  // one already moved. Ignored while busy and for 0.
  void MoveGroupBy(int32_t groupID, int32_t amount);
  void MoveGroupBy(PaneEdgeGroup* group, int32_t amount);
  // The window holds alignment off while it destroys its panes.
  void SetBusy(bool busy) { mBusy = busy; }
  bool IsBusy() const { return mBusy; }

  NimUIWindow* GetWindow() const { return mWindow; }
  int32_t CountGroups() const { return static_cast<int32_t>(mGroups.size()); }
  PaneEdgeGroup* GetGroup(int32_t index) const;
  // The first group of the chain of that direction; null when it has not been ordered.
  PaneEdgeGroup* GetChainHead(bool horizontal) const { return horizontal ? mHorizontalHead : mVerticalHead; }

 private:
  void BuildChains();
  PaneEdgeGroup* BuildChain(bool horizontal);
  void Unchain(PaneEdgeGroup* group);

  NimUIWindow* mWindow;
  std::vector<std::unique_ptr<PaneEdgeGroup>> mGroups;
  PaneEdgeGroup* mVerticalHead;
  PaneEdgeGroup* mHorizontalHead;
  bool mChainsValid;
  bool mBusy;
  bool mAligning;
};
