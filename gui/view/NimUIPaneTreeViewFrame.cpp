/*
 * Keeps a set of expanded paths and derives a flat row list from it, the model and the header's
 * sort order; the base class's slots display that list. Model changes, button hits and expansion
 * keys run between BeginUpdate and EndUpdate, which pair the frame's bracket with one on the
 * selection. When children are inserted or removed, the selected and expanded paths are shifted
 * before the rows are rebuilt, because both are looked up by path. Other input goes to the
 * selector along with the displayed paths.
 */
#include "gui/view/NimUIPaneTreeViewFrame.h"

#include <algorithm>

#include "gui/core/NimUIEvent.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/model/NimUIModelRenderer.h"
#include "gui/model/NimUITreeModel.h"
#include "gui/model/NimUITreeSelection.h"
#include "gui/model/NimUITreeSelector.h"
#include "gui/model/TreeModelUpdateEvent.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/TreeDisclosureButton.h"
#include "gui/view/TreeModelAdaptor.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// The modifiers that choose an expansion: Control, Shift, Alt, the extra key and the space bar.
constexpr uint32_t kExpansionModifierMask = 0x8000001Bu;

NimUITreePath ChildPath(const NimUITreePath& parent, int32_t index) {
  NimUITreePath child(parent);
  child.PushBack(index);
  return child;
}

NimUITreePath ParentPath(const NimUITreePath& path) {
  NimUITreePath parent(path);
  parent.PopBack();
  return parent;
}
}  // namespace

NimUIPaneTreeViewFrame::NimUIPaneTreeViewFrame(NimUIPane* superPane, uint32_t id,
                                               const NimUIDescriptionEntry* description)
    : NimUIPaneColumnViewFrame(superPane, id, description),
      mSelector(nullptr),
      mSelection(new NimUITreeSelection()),
      mRootVisible(true),
      mIndentation(kIndentation),
      mRowsValid(false),
      mEchoedSelection(false) {
  // Changes made to the selection from outside reach the screen through this subscription. There
  // is no selector yet, so clicks and selection keys do nothing until SetSelector is called.
  mSelection->AddListener(this);
}

NimUIPaneTreeViewFrame::~NimUIPaneTreeViewFrame() {
  // The model is reachable only through the adaptor, so it must be fetched and left before the
  // adaptor is reset. The selector goes before the selection it was built on.
  NimUITreeModel* model = GetModel();
  if (model != nullptr) model->RemoveListener(this);
  mAdaptor.reset();
  delete mSelector;
  delete mSelection;
}

uint32_t NimUIPaneTreeViewFrame::GetPaneKind() const { return FourCharCode("tref"); }

// Model, columns, root.
NimUITreeModel* NimUIPaneTreeViewFrame::GetModel() const {
  return mAdaptor != nullptr ? mAdaptor->GetModel() : nullptr;
}

void NimUIPaneTreeViewFrame::SetModel(NimUITreeModel* model) {
  WrapModel(mAdaptor, model);
  // The bracket turns the cleared selection and the new rows into one rebuild and one selection
  // change. Inside an outer bracket, both wait for the outer end.
  BeginUpdate();
  InvalidateRows();
  mExpanded.clear();
  mSelection->Clear();
  mFirstRow = 0;
  EndUpdate();
  ClearBracketedCells(false);
}

NimUICompositeModel* NimUIPaneTreeViewFrame::GetColumnSource() const { return mAdaptor.get(); }

void NimUIPaneTreeViewFrame::SetSelector(NimUITreeSelector* selector) {
  // Without this test, setting the current selector again would delete it and keep a dangling
  // pointer.
  if (selector == mSelector) return;
  delete mSelector;
  mSelector = selector;
}

void NimUIPaneTreeViewFrame::SetRootVisible(bool visible) {
  if (visible == mRootVisible) return;
  mRootVisible = visible;
  InvalidateRows();
  Rebuild();
}

// Expansion.
bool NimUIPaneTreeViewFrame::IsExpanded(const NimUITreePath& path) const { return mExpanded.count(path) != 0; }

void NimUIPaneTreeViewFrame::BroadcastPath(uint32_t message, const NimUITreePath& path) {
  // The parameter lives on the stack, so a listener that needs the path after the call must copy
  // it.
  NimSys::BroadcastSingleParameter<NimUITreePath> parameter(path);
  BroadcastMessage(message, &parameter);
}

// Membership in mExpanded is the whole expansion state, and the path is not checked against the
// model. Collapsing erases this one path and leaves those of its descendants, which is why they
// show again later. The message is sent after the Rebuild call and only on a real change.
bool NimUIPaneTreeViewFrame::SetExpanded(const NimUITreePath& path, bool expand) {
  if (!path.IsValid()) return false;
  if (expand) {
    if (!mExpanded.insert(path).second) return false;
    InvalidateRows();
    Rebuild();
    BroadcastPath(kNodeExpanded, path);
    return true;
  }
  if (mExpanded.erase(path) == 0) return false;
  InvalidateRows();
  // Selected nodes below the collapsed one are no longer shown.
  mPrunePending = true;
  Rebuild();
  BroadcastPath(kNodeCollapsed, path);
  return true;
}

bool NimUIPaneTreeViewFrame::ExpandOrCollapse(const NimUITreePath& path, bool expand, uint32_t modifiers) {
  // The masked modifiers must match a case exactly: Shift together with Control equals none of
  // them and acts as the plain key. Bits outside the mask are dropped first.
  switch (modifiers & kExpansionModifierMask) {
    case kNimUIModifierShift:
      SetSiblingsExpanded(path, expand);
      return true;
    case kNimUIModifierAlt:
      SetDescendantsExpanded(path, expand);
      // SetDescendantsExpanded leaves out the node it is given, so the node is handled separately,
      // and its message comes after those of its descendants.
      SetExpanded(path, expand);
      return true;
    case kNimUIModifierShift | kNimUIModifierAlt:
      SetSiblingTreesExpanded(path, expand);
      return true;
    default:
      // False tells HandleKey that nothing happened, so that Left on a collapsed node can move on
      // to the parent. The cases above return true even when no node changed.
      if (IsExpanded(path) == expand) return false;
      SetExpanded(path, expand);
      return true;
  }
}

void NimUIPaneTreeViewFrame::SetChildrenExpanded(const NimUITreePath& path, bool expand) {
  if (mAdaptor == nullptr) return;
  NimUIModel* node = ResolveTreePath(mAdaptor.get(), path);
  if (node == nullptr || mAdaptor->IsLeaf(node)) return;
  const int32_t count = mAdaptor->GetChildCount(node);
  for (int32_t index = 0; index < count; ++index) {
    NimUIModel* child = mAdaptor->GetChild(node, index);
    // Leaves are skipped, which keeps their paths out of the expanded set and sends no message for
    // them.
    if (child != nullptr && !mAdaptor->IsLeaf(child)) SetExpanded(ChildPath(path, index), expand);
  }
}

void NimUIPaneTreeViewFrame::SetSiblingsExpanded(const NimUITreePath& path, bool expand) {
  if (mAdaptor == nullptr) return;
  // The root has no siblings and no parent path to take, so it is treated alone. For other nodes
  // the parent's children include the node itself.
  if (path == mRootPath) {
    SetExpanded(path, expand);
  } else if (path.GetDepth() > 0) {
    SetChildrenExpanded(ParentPath(path), expand);
  }
}

void NimUIPaneTreeViewFrame::SetDescendantsExpanded(const NimUITreePath& path, bool expand) {
  if (mAdaptor == nullptr) return;
  NimUIModel* node = ResolveTreePath(mAdaptor.get(), path);
  if (node == nullptr || mAdaptor->IsLeaf(node)) return;
  const int32_t count = mAdaptor->GetChildCount(node);
  for (int32_t index = 0; index < count; ++index) {
    NimUIModel* child = mAdaptor->GetChild(node, index);
    if (child == nullptr || mAdaptor->IsLeaf(child)) continue;
    // Each child is changed before its own subtree is entered. The walk follows the model and not
    // the displayed rows, so it also reaches nodes hidden under a collapsed one.
    const NimUITreePath childPath = ChildPath(path, index);
    SetExpanded(childPath, expand);
    SetDescendantsExpanded(childPath, expand);
  }
}

void NimUIPaneTreeViewFrame::SetSiblingTreesExpanded(const NimUITreePath& path, bool expand) {
  if (mAdaptor == nullptr) return;
  if (path == mRootPath) {
    SetDescendantsExpanded(path, expand);
    SetExpanded(path, expand);
  } else if (path.GetDepth() > 0) {
    // The parent's descendants are exactly the node, its siblings and all their subtrees. The
    // parent's own state stays as it is.
    SetDescendantsExpanded(ParentPath(path), expand);
  }
}

// Updates.
void NimUIPaneTreeViewFrame::BeginUpdate() {
  // Each level of the frame's bracket opens one level on the selection, and EndUpdate closes one
  // for each level it leaves. An uneven pair would hold back the selection's message or release it
  // early.
  mSelection->BeginChanges();
  NimUIPaneColumnViewFrame::BeginUpdate();
}

void NimUIPaneTreeViewFrame::EndUpdate() {
  // An end without a beginning is ignored. With two open brackets, the first end takes the depth
  // from 2 to 1 and closes one selection level; the second reaches 0, rebuilds, and only then
  // closes the last level. The selection is still open during the rebuild, so changes made there
  // join the same announcement.
  if (mUpdateDepth == 0) return;
  if (--mUpdateDepth > 0) {
    mSelection->EndChanges();
    return;
  }
  mCellsFilled = true;
  Rebuild();
  // The rebuild has just shown the selection as it is; its deferred change needs no second one.
  mEchoedSelection = true;
  mSelection->EndChanges();
  mEchoedSelection = false;
}

// Rows.
void NimUIPaneTreeViewFrame::InvalidateRows() {
  // The rows hold bare pointers to the model's nodes, so they must not outlive a change that may
  // remove nodes.
  mRows.clear();
  mRowsValid = false;
}

void NimUIPaneTreeViewFrame::EnsureRows() {
  if (!mRowsValid) BuildRows();
}

void NimUIPaneTreeViewFrame::BuildRows() {
  if (mRowsValid) return;
  mRows.clear();
  // Set before the early returns, so that a missing model or root counts as computed and is not
  // looked up again on every call.
  mRowsValid = true;
  if (mAdaptor == nullptr) return;
  const bool inverted = mHeader != nullptr && mHeader->IsSortInverted();
  NimUIModel* root = ResolveTreePath(mAdaptor.get(), mRootPath);
  if (root == nullptr) return;
  // An explicit stack replaces recursion. Take a visible, expanded root with children A and B,
  // where A is expanded and holds A1 and A2: the root pushes B then A, A is taken and pushes A2
  // then A1, and the rows come out as root, A, A1, A2, B.
  std::vector<Row> pending{Row{root, mRootPath}};
  std::vector<Row> children;
  while (!pending.empty()) {
    Row row = std::move(pending.back());
    pending.pop_back();
    const bool isRoot = row.path == mRootPath;
    if (mRootVisible || !isRoot) mRows.push_back(row);
    if (mAdaptor->IsLeaf(row.node)) continue;
    // A hidden root is entered even when its path is not in the expanded set; otherwise the tree
    // would show nothing.
    if (!IsExpanded(row.path) && !(isRoot && !mRootVisible)) continue;
    const int32_t count = mAdaptor->GetChildCount(row.node);
    children.clear();
    for (int32_t index = 0; index < count; ++index) {
      children.push_back(Row{mAdaptor->GetChild(row.node, index), ChildPath(row.path, index)});
    }
    // The paths were made before this step, so each child keeps its model index and only the
    // display order turns. The tree above would then read root, B, A, A2, A1.
    if (inverted) std::reverse(children.begin(), children.end());
    // Last first onto the stack, so that the first child is taken next.
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(std::move(*child));
  }
}

// The row is not range-checked: it must lie below CountRows, with the rows already built.
NimUIModel* NimUIPaneTreeViewFrame::GetRowNode(int32_t row) const { return mRows[static_cast<size_t>(row)].node; }

bool NimUIPaneTreeViewFrame::IsRowSelected(int32_t row) const {
  return mSelection->IsSelected(mRows[static_cast<size_t>(row)].path);
}

std::vector<NimUITreePath> NimUIPaneTreeViewFrame::GetDisplayedPaths() {
  EnsureRows();
  std::vector<NimUITreePath> paths;
  paths.reserve(mRows.size());
  for (const Row& row : mRows) paths.push_back(row.path);
  return paths;
}

// Reads the rows as they stand, without EnsureRows. They must be current, since an emptied list
// would deselect everything.
void NimUIPaneTreeViewFrame::PruneSelection() {
  PathSet shown;
  for (const Row& row : mRows) shown.insert(row.path);
  // A copy, because deselecting changes the very range these iterators walk.
  const std::vector<NimUITreePath> selected(mSelection->SelectedBegin(), mSelection->SelectedEnd());
  mSelection->BeginChanges();
  for (const NimUITreePath& path : selected) {
    if (shown.count(path) == 0) mSelection->SetSelected(path, false);
  }
  mSelection->EndChanges();
}

// The expanded set follows insertions and removals of children as the selection does: paths inside
// the parent at or after the change move by the count at the parent's depth.
void NimUIPaneTreeViewFrame::ExpandedNodesInserted(const NimUITreePath& parent, int32_t first, int32_t last) {
  const int32_t count = last - first + 1;
  if (count <= 0 || !parent.IsValid()) return;
  const int32_t depth = parent.GetDepth();
  std::vector<NimUITreePath> moved;
  // This relies on the set's order keeping a parent's descendants together, sorted by child index,
  // so the walk starts at the first affected child and stops at the first path outside the parent.
  // With two nodes inserted at 1 to 2 under [0], [0,1] becomes [0,3] and [0,3,2] becomes [0,5,2].
  for (auto path = mExpanded.lower_bound(ChildPath(parent, first)); path != mExpanded.end();) {
    if (!parent.IsAncestorOf(*path)) break;
    moved.push_back(*path);
    path = mExpanded.erase(path);
  }
  // The paths go back only after all of them were taken out. Reinserting during the walk could put
  // a moved path ahead of it, to be shifted twice, or onto one not yet moved.
  for (NimUITreePath& path : moved) {
    path.SetIndexAt(depth, path.GetIndexAt(depth) + count);
    mExpanded.insert(path);
  }
}

void NimUIPaneTreeViewFrame::ExpandedNodesRemoved(const NimUITreePath& parent, int32_t first, int32_t last) {
  const int32_t count = last - first + 1;
  if (count <= 0 || !parent.IsValid()) return;
  const int32_t depth = parent.GetDepth();
  const NimUITreePath afterRemoved = ChildPath(parent, last + 1);
  // Drops the removed children with everything below them, as the range runs up to the first child
  // that remains. Removing 1 to 2 under [0] drops [0,2,4], and the loops below turn [0,3,2] into
  // [0,1,2].
  mExpanded.erase(mExpanded.lower_bound(ChildPath(parent, first)), mExpanded.lower_bound(afterRemoved));
  std::vector<NimUITreePath> moved;
  for (auto path = mExpanded.lower_bound(afterRemoved); path != mExpanded.end();) {
    if (!parent.IsAncestorOf(*path)) break;
    moved.push_back(*path);
    path = mExpanded.erase(path);
  }
  for (NimUITreePath& path : moved) {
    path.SetIndexAt(depth, path.GetIndexAt(depth) - count);
    mExpanded.insert(path);
  }
}

bool NimUIPaneTreeViewFrame::HasRoot() { return mAdaptor != nullptr && mAdaptor->GetRoot() != nullptr; }

// The depth of the top-level rows: the root's own when it is shown, otherwise that of its
// children. Indentation is counted from here.
int32_t NimUIPaneTreeViewFrame::BaseDepth() const { return mRootPath.GetDepth() + (mRootVisible ? 0 : 1); }

// Row slots.
void NimUIPaneTreeViewFrame::FillRowSlot(RowSlot& slot) {
  // Cells and contents get one entry per column in column order, so the column number indexes
  // both. Only column 0 has a button.
  for (size_t column = 0; column < mRenderers.size(); ++column) {
    auto* cell = new NimUIPaneContaining(slot.rowPane, 0, nullptr);
    auto* box = new NimUIBoxLayout(0, 0, 0);
    if (column == 0) {
      auto* button = new TreeDisclosureButton(cell, 0);
      int32_t buttonWidth = 0;
      button->GetMinimumSize(&buttonWidth, nullptr);
      box->AddPane(button, 0, NimUILayout::kAlignCentreMinimum, NimUILayout::kAlignCentreMinimum);
      // Button and gap together take one level of indentation.
      box->AddLayout(new NimUIAreaLayout(std::max(0, mIndentation - buttonWidth), 0), 0);
      // Hits arrive in ListenToMessage as 'phit', which finds the node through the path stored in
      // the button.
      button->AddListener(this);
      slot.button = button;
    }
    NimUIPane* content = mRenderers[column]->CreateCellPane(cell);
    box->AddPane(content, 1, NimUILayout::kAlignFill, NimUILayout::kAlignFill);
    cell->SetLayout(box);
    slot.cells.push_back(cell);
    slot.contents.push_back(content);
  }
}

void NimUIPaneTreeViewFrame::PlaceCell(const RowSlot& slot, int32_t row, int32_t column, const NimUIRect& rect) {
  NimUIPane* cell = slot.cells[static_cast<size_t>(column)];
  if (column != 0) {
    cell->SetFrameAdjusting(rect);
    return;
  }
  const Row& shown = mRows[static_cast<size_t>(row)];
  // A slot can show different rows over time, so the button gets the path and state of the current
  // row at each placing.
  ConfigureButton(slot.button, shown.node, shown.path);
  NimUIRect placed = rect;
  // Only the left edge moves, so deeper cells are narrower. With a visible root at depth 0, a row
  // at depth 2 starts at 2 * 19 + 4 = 42 pixels; with the root hidden, at 23.
  placed.left += (shown.path.GetDepth() - BaseDepth()) * mIndentation + kTreeCellInset;
  cell->SetFrameAdjusting(placed);
}

void NimUIPaneTreeViewFrame::ConfigureButton(TreeDisclosureButton* button, NimUIModel* node,
                                             const NimUITreePath& path) {
  if (button == nullptr) return;
  button->SetPath(path);
  // A node that is not a leaf but has no children shows no button, though it can still be in the
  // expanded set.
  const bool hasChildren = !mAdaptor->IsLeaf(node) && mAdaptor->GetChildCount(node) > 0;
  button->SetVisible(hasChildren);
  button->SetDisclosed(IsExpanded(path));
}

NimUIPane* NimUIPaneTreeViewFrame::GetContentPane(int32_t slot, int32_t column) const {
  const RowSlot* found = GetSlot(slot);
  if (found == nullptr || column < 0 || column >= static_cast<int32_t>(found->contents.size())) return nullptr;
  return found->contents[static_cast<size_t>(column)];
}

TreeDisclosureButton* NimUIPaneTreeViewFrame::GetDisclosureButton(int32_t slot) const {
  const RowSlot* found = GetSlot(slot);
  return found != nullptr ? found->button : nullptr;
}

// Queries.
int32_t NimUIPaneTreeViewFrame::GetCellIndent(int32_t row, int32_t column) const {
  if (column != 0) return 0;
  // One level more than PlaceCell uses, because the button and its gap stand before the content: 3
  // * 19 + 4 = 61 pixels for a row at depth 2 under a visible root.
  return (mRows[static_cast<size_t>(row)].path.GetDepth() - BaseDepth() + 1) * mIndentation + kTreeCellInset;
}

int32_t NimUIPaneTreeViewFrame::PositionOf(const std::vector<NimUITreePath>& paths, const NimUITreePath& path) const {
  if (!path.IsValid()) return -1;
  const auto found = std::find(paths.begin(), paths.end(), path);
  return found == paths.end() ? -1 : static_cast<int32_t>(found - paths.begin());
}

void NimUIPaneTreeViewFrame::ScrollToPath(const NimUITreePath& path) {
  if (GetRowHeight() == 0) return;
  // GetDisplayedPaths builds the rows if needed, so this also works right after an expansion. A
  // path under a collapsed node has no row and scrolls nothing.
  const int32_t row = PositionOf(GetDisplayedPaths(), path);
  if (row >= 0) ScrollRowIntoView(row);
}

// Input.
void NimUIPaneTreeViewFrame::ClickAction(const NimUIClickRecord& click) {
  if (!IsEnabled() || mSelector == nullptr || !HasRoot()) return;
  const double v = static_cast<int32_t>(click.v);
  const double h = static_cast<int32_t>(click.h);
  // The button under the point has handled the click itself.
  if (dynamic_cast<TreeDisclosureButton*>(FindSubPaneAt(LocalToPort(NimUIPoint{v, h}))) != nullptr) return;
  if (GetRowHeight() == 0) return;
  const std::vector<NimUITreePath> paths = GetDisplayedPaths();
  // With rows 20 pixels high and row 3 at the top, a click at 45 gives 45 / 20 + 3 = 5. A click
  // past the last row still reaches the selector, as row -1. The height was tested above because
  // it divides here.
  int32_t row = static_cast<int32_t>(click.v) / GetRowHeight() + mFirstRow;
  if (row < 0 || row >= static_cast<int32_t>(paths.size())) row = -1;
  mSelector->HandleClick(paths, row, click);
}

// Left and Right first try to change the lead node. If that does nothing, Left goes on to select
// the parent row, while Right is simply consumed. Up and Down go straight to the selector.
bool NimUIPaneTreeViewFrame::HandleKey(const NimUIKeyRecord& key) {
  const bool left = key.keyCode == kNimUIKeyLeft;
  const bool right = key.keyCode == kNimUIKeyRight;
  if (mSelector != nullptr && mAdaptor != nullptr && (left || right)) {
    const NimUITreePath lead = mSelection->GetLeadPath();
    NimUIModel* node = lead.IsValid() ? ResolveTreePath(mAdaptor.get(), lead) : nullptr;
    if (node != nullptr && !mAdaptor->IsLeaf(node)) {
      // With Alt or Shift many nodes may change, and the bracket closes with one rebuild for all
      // of them.
      BeginUpdate();
      const bool taken = ExpandOrCollapse(lead, right, key.modifiers);
      EndUpdate();
      if (taken) return true;
    }
  }
  if (mSelector != nullptr && (left || key.keyCode == kNimUIKeyUp || key.keyCode == kNimUIKeyDown)) {
    const std::vector<NimUITreePath> paths = GetDisplayedPaths();
    if (!paths.empty()) {
      const int32_t last = static_cast<int32_t>(paths.size()) - 1;
      int32_t target = PositionOf(paths, mSelection->GetLeadPath());
      if (key.keyCode == kNimUIKeyUp) {
        // Without a displayed lead, Up starts at the last row and Down at the first. Otherwise the
        // target stops at the ends: in five rows, Up from 0 stays at 0 and Down from 4 stays at 4.
        target = target == -1 ? last : std::max(target - 1, 0);
      } else if (key.keyCode == kNimUIKeyDown) {
        target = target == -1 ? 0 : std::min(target + 1, last);
      } else if (target != -1) {
        // The parent row: the nearest row above one level up; none for a top-level row.
        const int32_t parentDepth = paths[static_cast<size_t>(target)].GetDepth() - 1;
        // In depth-first order the nearest row above that is one level up is the parent, whichever
        // way siblings are sorted. For depths 1, 2, 2, Left on the third row passes over the
        // second and finds the first.
        int32_t parent = -1;
        for (int32_t above = target - 1; above >= 0; --above) {
          if (paths[static_cast<size_t>(above)].GetDepth() == parentDepth) {
            parent = above;
            break;
          }
        }
        target = parent;
      }
      if (mSelector->HandleNavigationKey(paths, target, key)) {
        // The selector decides where the lead ends up, so it is read again here instead of
        // scrolling to the target.
        ScrollToPath(mSelection->GetLeadPath());
        return true;
      }
    }
  }
  // Left and Right belong to the tree even when they change nothing.
  if (left || right) return true;
  return NimUIPaneColumnViewFrame::HandleKey(key);
}

bool NimUIPaneTreeViewFrame::ObeyCommand(const NimUICommand& command) {
  if (IsEnabled() && mSelector != nullptr && HasRoot()) {
    // A menu command carries no event; the selectors decide on the code alone.
    NimUIEvent carrier(command.code);
    NimUIEvent* event = command.event != nullptr ? command.event : &carrier;
    if (mSelector->ExecuteCommand(GetDisplayedPaths(), event)) return true;
  }
  return NimUIPaneColumnViewFrame::ObeyCommand(command);
}

bool NimUIPaneTreeViewFrame::UpdateMenuItem(NimUIMenuItem* item) {
  // The same conditions as in ObeyCommand, so the selector is asked about an item in the same
  // states in which it would be offered the command.
  if (IsEnabled() && mSelector != nullptr && HasRoot() && mSelector->UpdateCommandStatus(GetDisplayedPaths(), item)) {
    return true;
  }
  return NimUIPaneColumnViewFrame::UpdateMenuItem(item);
}

// Takes no drag: the rows are brought up to date and the answer is false, as it is in Drop.
bool NimUIPaneTreeViewFrame::DragOver(NimUIDragParameter*) {
  if (mAdaptor != nullptr) Rebuild();
  return false;
}

bool NimUIPaneTreeViewFrame::Drop(NimUIDropParameter*) {
  if (mAdaptor != nullptr) {
    Rebuild();
    Refresh();
  }
  return false;
}

// Messages.
bool NimUIPaneTreeViewFrame::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  NimUITreeModel* model = GetModel();
  if (model != nullptr && sender == model) {
    if (message == NimUIModel::kBeginUpdate) {
      BeginUpdate();
    } else if (message == NimUIModel::kEndUpdate) {
      EndUpdate();
    } else if (message == NimUIModel::kModelChanged) {
      // Setting the same model again is the full reset: expansion, selection and scroll position
      // all start over.
      SetModel(model);
    } else if (message == NimUITreeModel::kTreeChanged) {
      auto* change = dynamic_cast<TreeModelUpdateParameter*>(parameter);
      const TreeModelUpdateEvent* event = change != nullptr ? change->GetValue() : nullptr;
      if (event != nullptr && event->GetKind() == TreeModelUpdateEvent::kInserted) {
        BeginUpdate();
        // Both sets must carry the new indices before EndUpdate rebuilds; otherwise the rows would
        // look up expansion and selection under the old paths and mark the wrong nodes.
        mSelection->NodesInserted(event->GetParent(), event->GetFirst(), event->GetLast());
        ExpandedNodesInserted(event->GetParent(), event->GetFirst(), event->GetLast());
        InvalidateRows();
        EndUpdate();
      } else if (event != nullptr && event->GetKind() == TreeModelUpdateEvent::kRemoved) {
        BeginUpdate();
        mSelection->NodesRemoved(event->GetParent(), event->GetFirst(), event->GetLast());
        ExpandedNodesRemoved(event->GetParent(), event->GetFirst(), event->GetLast());
        InvalidateRows();
        EndUpdate();
        ClearBracketedCells(false);
      }
    }
  } else if (sender == mSelection && message == NimUITreeSelection::kSelectionChanged) {
    // EndUpdate sets this flag around its own announcement, so only changes made outside a bracket
    // cause a rebuild here.
    if (!mEchoedSelection) {
      mPullFocus = false;
      Rebuild();
    }
  } else if (message == FourCharCode("phit")) {
    auto* button = dynamic_cast<TreeDisclosureButton*>(sender);
    if (button != nullptr) {
      auto* hit = dynamic_cast<NimUIPane::BroadcastHitActionParameters*>(parameter);
      BeginUpdate();
      // The button's disclosed state is taken as the state wanted for the node. A hit without its
      // parameter counts as one without modifiers and changes the node alone.
      ExpandOrCollapse(button->GetPath(), button->IsDisclosed(), hit != nullptr ? hit->modifiers : 0);
      EndUpdate();
    }
  }
  return NimUIPaneColumnViewFrame::ListenToMessage(sender, message, parameter);
}
