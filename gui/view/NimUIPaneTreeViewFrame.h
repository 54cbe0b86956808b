#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "gui/model/NimUITreePath.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "sysframework/core/NimSysFourCharCode.h"

class NimUIModel;
class NimUIModelRenderer;
class NimUIPaneListHeader;
class NimUIPaneScrollBar;
class NimUITreeModel;
class NimUITreeSelection;
class NimUITreeSelector;
class TreeDisclosureButton;
class TreeModelAdaptor;

// The rows of a tree view ('tref'). It turns a tree model into a flat list of displayed rows, one
// per visible node in depth-first order (children reversed while the header's sort order is
// inverted), and shows them with a pool of row slots, as many as fit into its height: each slot a
// row pane with one cell pane per column, the tree column indented by the node's depth and led by
// a disclosure button. Scrolling and expanding refill the slots; they never move or make panes.
// Every change that can alter the rows empties them and the next rebuild computes them again;
// update brackets (its own and the model's 'bega'/'enda') collapse changes into one rebuild.
//
// Clicks, the arrow keys and the selection commands go to its tree selector with the displayed
// paths; Left and Right on a node that is not a leaf expand and collapse it, with Shift for its
// siblings, Alt for its whole subtree and both for the subtrees of it and its siblings. The frame
// broadcasts 'trne' and 'trnc' with the node's path after a node was expanded or collapsed. It
// takes part in no drag and drop.
class NimUIPaneTreeViewFrame : public NimUIPaneContaining {
 public:
  static constexpr uint32_t kNodeExpanded = NimSys::FourCharCode("trne");
  static constexpr uint32_t kNodeCollapsed = NimSys::FourCharCode("trnc");
  // Pixels per tree level.
  static constexpr int32_t kIndentation = 19;
  // Pixels between the tree column's left edge and a top-level row's cell.
  static constexpr int32_t kTreeCellInset = 4;

  NimUIPaneTreeViewFrame(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);
  ~NimUIPaneTreeViewFrame() override;

  void SetVerticalScrollBar(NimUIPaneScrollBar* bar);
  void SetHorizontalScrollBar(NimUIPaneScrollBar* bar);
  void SetHeader(NimUIPaneListHeader* header);
  NimUIPaneListHeader* GetHeader() const { return mHeader; }

  // The model is not owned; it must outlive the frame or be replaced first. Setting it, even the
  // same one, collapses everything, clears the selection and scrolls to the top.
  void SetModel(NimUITreeModel* model);
  NimUITreeModel* GetModel() const;
  void SetColumnCount(int32_t count);
  int32_t GetColumnCount() const { return static_cast<int32_t>(mRenderers.size()); }
  // The frame takes the renderer over; a column outside throws std::out_of_range.
  void SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer);
  // The frame takes the selector over and deletes the previous one; null selects nothing.
  void SetSelector(NimUITreeSelector* selector);
  NimUITreeSelector* GetSelector() const { return mSelector; }
  NimUITreeSelection* GetSelection() const { return mSelection; }
  // A hidden root is never a row and always counts as expanded: its children are the top level.
  void SetRootVisible(bool visible);
  bool IsRootVisible() const { return mRootVisible; }
  const NimUITreePath& GetRootPath() const { return mRootPath; }

  bool IsExpanded(const NimUITreePath& path) const;
  // Whether the node changed state; an invalid path changes nothing. Expanded descendants of a
  // collapsed node stay expanded and show again with it.
  bool SetExpanded(const NimUITreePath& path, bool expand);
  // The expansion keys' and buttons' action, by the modifiers: Shift the node and its siblings,
  // Alt its subtree and the node, Shift and Alt the subtrees of the node and its siblings; plain,
  // the node alone. Whether the action was taken.
  bool ExpandOrCollapse(const NimUITreePath& path, bool expand, uint32_t modifiers);
  void SetChildrenExpanded(const NimUITreePath& path, bool expand);
  void SetSiblingsExpanded(const NimUITreePath& path, bool expand);
  void SetDescendantsExpanded(const NimUITreePath& path, bool expand);
  void SetSiblingTreesExpanded(const NimUITreePath& path, bool expand);

  // A bracket also batches the selection, so that its listeners hear one change at the end.
  void BeginUpdate();
  void EndUpdate();
  int32_t GetUpdateDepth() const { return mUpdateDepth; }
  void Rebuild();

  // The widest cell of the column over the displayed rows, with the indentation in the tree
  // column; 0 without renderer or model. A column outside throws std::out_of_range.
  int32_t GetPreferredColumnWidth(int32_t column);
  // Scrolls the least that shows the displayed row of the path; nothing when none has it.
  void ScrollToPath(const NimUITreePath& path);

  // The paths of the displayed rows, in display order.
  std::vector<NimUITreePath> GetDisplayedPaths();
  int32_t GetFirstVisibleRow() const { return mFirstVisibleRow; }
  int32_t GetHorizontalOffset() const { return mHorizontalOffset; }
  int32_t GetRowHeight() const { return mRowHeight; }
  int32_t CountRowSlots() const { return static_cast<int32_t>(mSlots.size()); }
  // The parts of a slot; null outside.
  NimUIPane* GetRowPane(int32_t slot) const;
  NimUIPane* GetCellPane(int32_t slot, int32_t column) const;
  NimUIPane* GetContentPane(int32_t slot, int32_t column) const;
  TreeDisclosureButton* GetDisclosureButton(int32_t slot) const;

  uint32_t GetPaneKind() const override;
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  void DoLayout() override;
  void FocusGained() override;
  void FocusLost() override;
  void ClickAction(const NimUIClickRecord& click) override;
  bool HandleKey(const NimUIKeyRecord& key) override;
  bool ObeyCommand(const NimUICommand& command) override;
  bool UpdateMenuItem(NimUIMenuItem* item) override;
  // The frame refuses every drop and starts no drag.
  bool DragEnter(NimUIDragParameter* drag) override;
  bool DragOver(NimUIDragParameter* drag) override;
  void DragLeave() override;
  bool Drop(NimUIDropParameter* drop) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  using PathSet = std::set<NimUITreePath, NimUITreePathLess>;
  struct Row {
    // The model's node object.
    NimUIModel* node;
    NimUITreePath path;
  };
  struct Slot {
    NimUIPane* rowPane;
    // Per column in logical order: the cell pane, and the renderer's content pane inside it.
    std::vector<NimUIPane*> cells;
    std::vector<NimUIPane*> contents;
    // In the tree column's cell.
    TreeDisclosureButton* button;
  };

  void RebuildPass();
  void BuildRows();
  void EnsureRows();
  void EmptyRows();
  void PruneSelection();
  void MeasureRowHeight();
  void EnsureRowPanes(int32_t count);
  void ClearRowPanes();
  void ClearCellContents();
  void ClearContents(const Slot& slot);
  void PositionCell(NimUIPane* cell, const NimUIRect& rect, const NimUITreePath& path, bool treeColumn);
  void ConfigureButton(TreeDisclosureButton* button, NimUIModel* node, const NimUITreePath& path);
  void UpdateScrollBars();
  void ExpandedNodesInserted(const NimUITreePath& parent, int32_t first, int32_t last);
  void ExpandedNodesRemoved(const NimUITreePath& parent, int32_t first, int32_t last);
  void BroadcastPath(uint32_t message, const NimUITreePath& path);
  bool HasRenderers() const;
  bool HasRoot();
  int32_t BaseDepth() const;
  int32_t PageRows() const;
  int32_t PositionOf(const std::vector<NimUITreePath>& paths, const NimUITreePath& path) const;

  std::unique_ptr<TreeModelAdaptor> mAdaptor;
  std::vector<NimUIModelRenderer*> mRenderers;
  NimUITreeSelector* mSelector;
  NimUITreeSelection* mSelection;
  NimUITreePath mRootPath;
  bool mRootVisible;
  int32_t mIndentation;
  NimUIPaneListHeader* mHeader;
  NimUIPaneScrollBar* mHorizontalBar;
  NimUIPaneScrollBar* mVerticalBar;
  int32_t mFirstVisibleRow;
  int32_t mHorizontalOffset;
  PathSet mExpanded;
  int32_t mUpdateDepth;
  bool mPrunePending;
  bool mFocusCheck;
  bool mCellsFilled;
  bool mRefillCells;
  std::vector<Slot> mSlots;
  std::vector<Row> mRows;
  // The rows are computed; an empty tree computes no rows.
  bool mRowsValid;
  int32_t mRowHeight;
  bool mInRebuild;
  bool mRebuildAgain;
  // The selection's change is being announced right after a rebuild that showed it.
  bool mEchoedSelection;
};
