#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "gui/model/NimUITreePath.h"
#include "gui/view/NimUIPaneColumnViewFrame.h"
#include "sysframework/core/NimSysFourCharCode.h"

class NimUIModel;
class NimUITreeModel;
class NimUITreeSelection;
class NimUITreeSelector;
class TreeDisclosureButton;
class TreeModelAdaptor;

// The rows of a tree view ('tref'). It turns a tree model into a flat list of displayed rows, one
// per visible node in depth-first order (children reversed while the header's sort order is
// inverted), and shows them as every column view frame does: each cell pane holds the renderer's
// pane, and the tree column's is indented by the node's depth and led by a disclosure button.
// Expanding refills the slots. Every change that can alter the rows empties them and the next
// rebuild computes them again.
//
// Clicks, the arrow keys and the selection commands go to its tree selector with the displayed
// paths; Left and Right on a node that is not a leaf expand and collapse it, with Shift for its
// siblings, Alt for its whole subtree and both for the subtrees of it and its siblings. The frame
// broadcasts 'trne' and 'trnc' with the node's path after a node was expanded or collapsed.
class NimUIPaneTreeViewFrame : public NimUIPaneColumnViewFrame {
 public:
  static constexpr uint32_t kNodeExpanded = NimSys::FourCharCode("trne");
  static constexpr uint32_t kNodeCollapsed = NimSys::FourCharCode("trnc");
  // Pixels per tree level.
  static constexpr int32_t kIndentation = 19;
  // Pixels between the tree column's left edge and a top-level row's cell.
  static constexpr int32_t kTreeCellInset = 4;

  NimUIPaneTreeViewFrame(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);
  ~NimUIPaneTreeViewFrame() override;

  // The model is not owned; it must outlive the frame or be replaced first. Setting it, even the
  // same one, collapses everything, clears the selection and scrolls to the top.
  void SetModel(NimUITreeModel* model);
  NimUITreeModel* GetModel() const;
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
  void BeginUpdate() override;
  void EndUpdate() override;

  // Scrolls the least that shows the displayed row of the path; nothing when none has it.
  void ScrollToPath(const NimUITreePath& path);

  // The paths of the displayed rows, in display order.
  std::vector<NimUITreePath> GetDisplayedPaths();
  int32_t GetFirstVisibleRow() const { return mFirstRow; }
  int32_t CountRowSlots() const { return CountSlots(); }
  // The parts of a slot besides its row and cell panes; null outside.
  NimUIPane* GetContentPane(int32_t slot, int32_t column) const;
  TreeDisclosureButton* GetDisclosureButton(int32_t slot) const;

  uint32_t GetPaneKind() const override;
  void ClickAction(const NimUIClickRecord& click) override;
  bool HandleKey(const NimUIKeyRecord& key) override;
  bool ObeyCommand(const NimUICommand& command) override;
  bool UpdateMenuItem(NimUIMenuItem* item) override;
  bool DragOver(NimUIDragParameter* drag) override;
  bool Drop(NimUIDropParameter* drop) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 protected:
  NimUICompositeModel* GetColumnSource() const override;
  void EnsureRows() override;
  void InvalidateRows() override;
  int32_t CountRows() const override { return static_cast<int32_t>(mRows.size()); }
  NimUIModel* GetRowNode(int32_t row) const override;
  bool IsRowSelected(int32_t row) const override;
  void PruneSelection() override;
  // The tree column's cell leads with the disclosure button.
  void FillRowSlot(RowSlot& slot) override;
  void PlaceCell(const RowSlot& slot, int32_t row, int32_t column, const NimUIRect& rect) override;
  // The indentation in the tree column.
  int32_t GetCellIndent(int32_t row, int32_t column) const override;

 private:
  using PathSet = std::set<NimUITreePath, NimUITreePathLess>;
  struct Row {
    // The model's node object.
    NimUIModel* node;
    NimUITreePath path;
  };

  void BuildRows();
  void ConfigureButton(TreeDisclosureButton* button, NimUIModel* node, const NimUITreePath& path);
  void ExpandedNodesInserted(const NimUITreePath& parent, int32_t first, int32_t last);
  void ExpandedNodesRemoved(const NimUITreePath& parent, int32_t first, int32_t last);
  void BroadcastPath(uint32_t message, const NimUITreePath& path);
  bool HasRoot();
  int32_t BaseDepth() const;
  int32_t PositionOf(const std::vector<NimUITreePath>& paths, const NimUITreePath& path) const;

  std::unique_ptr<TreeModelAdaptor> mAdaptor;
  NimUITreeSelector* mSelector;
  NimUITreeSelection* mSelection;
  NimUITreePath mRootPath;
  bool mRootVisible;
  int32_t mIndentation;
  PathSet mExpanded;
  std::vector<Row> mRows;
  // The rows are computed; an empty tree computes no rows.
  bool mRowsValid;
  // The selection's change is being announced right after a rebuild that showed it.
  bool mEchoedSelection;
};
