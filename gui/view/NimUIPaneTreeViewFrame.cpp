#include "gui/view/NimUIPaneTreeViewFrame.h"

#include <algorithm>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/model/NimUIIndexError.h"
#include "gui/model/NimUIModelRenderer.h"
#include "gui/model/NimUITreeModel.h"
#include "gui/model/NimUITreeSelection.h"
#include "gui/model/NimUITreeSelector.h"
#include "gui/model/TreeModelUpdateEvent.h"
#include "gui/view/ListHeaderParameter.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIViewPassGuard.h"
#include "gui/view/TreeDisclosureButton.h"
#include "gui/view/TreeModelAdaptor.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kColumnWidth = 100;
constexpr int32_t kHorizontalStep = 10;
constexpr int32_t kVerticalStep = 1;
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
    : NimUIPaneContaining(superPane, id, description),
      mSelector(nullptr),
      mSelection(new NimUITreeSelection()),
      mRootVisible(true),
      mIndentation(kIndentation),
      mHeader(nullptr),
      mHorizontalBar(nullptr),
      mVerticalBar(nullptr),
      mFirstVisibleRow(0),
      mHorizontalOffset(0),
      mUpdateDepth(0),
      mPrunePending(false),
      mFocusCheck(true),
      mCellsFilled(true),
      mRefillCells(true),
      mRowsValid(false),
      mRowHeight(0),
      mInRebuild(false),
      mRebuildAgain(false),
      mEchoedSelection(false) {
  // Focus asked of the view goes to the frame, which passes keys to the selector.
  if (superPane != nullptr) superPane->SetFocusParent(this);
  SetFocusFlags(3);
  SetTheme(FourCharCode("itms"), nullptr);
  SetScrollSteps(kHorizontalStep, kVerticalStep);
  mSelection->AddListener(this);
}

NimUIPaneTreeViewFrame::~NimUIPaneTreeViewFrame() {
  NimUITreeModel* model = GetModel();
  if (model != nullptr) model->RemoveListener(this);
  mAdaptor.reset();
  for (NimUIModelRenderer* renderer : mRenderers) delete renderer;
  delete mSelector;
  delete mSelection;
  NimUIPane* super = GetSuperPane();
  if (super != nullptr && super->GetFocusParent() == this) super->SetFocusParent(nullptr);
}

uint32_t NimUIPaneTreeViewFrame::GetPaneKind() const { return FourCharCode("tref"); }

// Wiring.
void NimUIPaneTreeViewFrame::SetVerticalScrollBar(NimUIPaneScrollBar* bar) {
  if (mVerticalBar != nullptr) mVerticalBar->RemoveListener(this);
  mVerticalBar = bar;
  if (bar != nullptr) bar->AddListener(this);
  SetWheelScrolls(bar != nullptr);
}

void NimUIPaneTreeViewFrame::SetHorizontalScrollBar(NimUIPaneScrollBar* bar) {
  if (mHorizontalBar != nullptr) mHorizontalBar->RemoveListener(this);
  mHorizontalBar = bar;
  if (bar != nullptr) bar->AddListener(this);
}

void NimUIPaneTreeViewFrame::SetHeader(NimUIPaneListHeader* header) {
  if (mHeader != nullptr) mHeader->RemoveListener(this);
  mHeader = header;
  if (header != nullptr) header->AddListener(this);
}

// Model, columns, root.
NimUITreeModel* NimUIPaneTreeViewFrame::GetModel() const {
  return mAdaptor != nullptr ? mAdaptor->GetModel() : nullptr;
}

void NimUIPaneTreeViewFrame::SetModel(NimUITreeModel* model) {
  if (mAdaptor == nullptr || mAdaptor->GetModel() != model) {
    if (mAdaptor != nullptr) mAdaptor->GetModel()->RemoveListener(this);
    mAdaptor.reset();
    if (model != nullptr) {
      mAdaptor = std::make_unique<TreeModelAdaptor>(model);
      model->AddListener(this);
    }
  }
  BeginUpdate();
  EmptyRows();
  mExpanded.clear();
  mSelection->Clear();
  mFirstVisibleRow = 0;
  EndUpdate();
  ClearCellContents();
}

void NimUIPaneTreeViewFrame::SetColumnCount(int32_t count) {
  const size_t columns = static_cast<size_t>(std::max(0, count));
  BeginUpdate();
  if (mHeader != nullptr) {
    mHeader->Clear();
    for (int32_t column = 0; column < static_cast<int32_t>(columns); ++column) {
      mHeader->InsertColumn(column, std::u16string(), kColumnWidth);
    }
  }
  ClearRowPanes();
  for (size_t column = columns; column < mRenderers.size(); ++column) delete mRenderers[column];
  mRenderers.resize(columns, nullptr);
  EmptyRows();
  EndUpdate();
}

void NimUIPaneTreeViewFrame::SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer) {
  NimUICheckIndex(column, mRenderers.size());
  NimUIModelRenderer*& slot = mRenderers[static_cast<size_t>(column)];
  if (slot == renderer) return;
  // The slots' content panes were made by the old renderer.
  ClearRowPanes();
  delete slot;
  slot = renderer;
  Rebuild();
}

void NimUIPaneTreeViewFrame::SetSelector(NimUITreeSelector* selector) {
  if (selector == mSelector) return;
  delete mSelector;
  mSelector = selector;
}

void NimUIPaneTreeViewFrame::SetRootVisible(bool visible) {
  if (visible == mRootVisible) return;
  mRootVisible = visible;
  EmptyRows();
  Rebuild();
}

// Expansion.
bool NimUIPaneTreeViewFrame::IsExpanded(const NimUITreePath& path) const { return mExpanded.count(path) != 0; }

void NimUIPaneTreeViewFrame::BroadcastPath(uint32_t message, const NimUITreePath& path) {
  NimSys::BroadcastSingleParameter<NimUITreePath> parameter(path);
  BroadcastMessage(message, &parameter);
}

bool NimUIPaneTreeViewFrame::SetExpanded(const NimUITreePath& path, bool expand) {
  if (!path.IsValid()) return false;
  if (expand) {
    if (!mExpanded.insert(path).second) return false;
    EmptyRows();
    Rebuild();
    BroadcastPath(kNodeExpanded, path);
    return true;
  }
  if (mExpanded.erase(path) == 0) return false;
  EmptyRows();
  // Selected nodes below the collapsed one are no longer shown.
  mPrunePending = true;
  Rebuild();
  BroadcastPath(kNodeCollapsed, path);
  return true;
}

bool NimUIPaneTreeViewFrame::ExpandOrCollapse(const NimUITreePath& path, bool expand, uint32_t modifiers) {
  switch (modifiers & kExpansionModifierMask) {
    case kNimUIModifierShift:
      SetSiblingsExpanded(path, expand);
      return true;
    case kNimUIModifierAlt:
      SetDescendantsExpanded(path, expand);
      SetExpanded(path, expand);
      return true;
    case kNimUIModifierShift | kNimUIModifierAlt:
      SetSiblingTreesExpanded(path, expand);
      return true;
    default:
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
    if (child != nullptr && !mAdaptor->IsLeaf(child)) SetExpanded(ChildPath(path, index), expand);
  }
}

void NimUIPaneTreeViewFrame::SetSiblingsExpanded(const NimUITreePath& path, bool expand) {
  if (mAdaptor == nullptr) return;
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
    SetDescendantsExpanded(ParentPath(path), expand);
  }
}

// Updates.
void NimUIPaneTreeViewFrame::BeginUpdate() {
  mSelection->BeginChanges();
  ++mUpdateDepth;
}

void NimUIPaneTreeViewFrame::EndUpdate() {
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
void NimUIPaneTreeViewFrame::EmptyRows() {
  mRows.clear();
  mRowsValid = false;
}

void NimUIPaneTreeViewFrame::EnsureRows() {
  if (!mRowsValid) BuildRows();
}

void NimUIPaneTreeViewFrame::BuildRows() {
  if (mRowsValid) return;
  mRows.clear();
  mRowsValid = true;
  if (mAdaptor == nullptr) return;
  const bool inverted = mHeader != nullptr && mHeader->IsSortInverted();
  NimUIModel* root = ResolveTreePath(mAdaptor.get(), mRootPath);
  if (root == nullptr) return;
  std::vector<Row> pending{Row{root, mRootPath}};
  std::vector<Row> children;
  while (!pending.empty()) {
    Row row = std::move(pending.back());
    pending.pop_back();
    const bool isRoot = row.path == mRootPath;
    if (mRootVisible || !isRoot) mRows.push_back(row);
    if (mAdaptor->IsLeaf(row.node)) continue;
    if (!IsExpanded(row.path) && !(isRoot && !mRootVisible)) continue;
    const int32_t count = mAdaptor->GetChildCount(row.node);
    children.clear();
    for (int32_t index = 0; index < count; ++index) {
      children.push_back(Row{mAdaptor->GetChild(row.node, index), ChildPath(row.path, index)});
    }
    if (inverted) std::reverse(children.begin(), children.end());
    // Last first onto the stack, so that the first child is taken next.
    for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(std::move(*child));
  }
}

std::vector<NimUITreePath> NimUIPaneTreeViewFrame::GetDisplayedPaths() {
  EnsureRows();
  std::vector<NimUITreePath> paths;
  paths.reserve(mRows.size());
  for (const Row& row : mRows) paths.push_back(row.path);
  return paths;
}

void NimUIPaneTreeViewFrame::PruneSelection() {
  PathSet shown;
  for (const Row& row : mRows) shown.insert(row.path);
  const std::vector<NimUITreePath> selected(mSelection->SelectedBegin(), mSelection->SelectedEnd());
  mSelection->BeginChanges();
  for (const NimUITreePath& path : selected) {
    if (shown.count(path) == 0) mSelection->SetSelected(path, false);
  }
  mSelection->EndChanges();
  mPrunePending = false;
}

// The expanded set follows insertions and removals of children as the selection does: paths inside
// the parent at or after the change move by the count at the parent's depth.
void NimUIPaneTreeViewFrame::ExpandedNodesInserted(const NimUITreePath& parent, int32_t first, int32_t last) {
  const int32_t count = last - first + 1;
  if (count <= 0 || !parent.IsValid()) return;
  const int32_t depth = parent.GetDepth();
  std::vector<NimUITreePath> moved;
  for (auto path = mExpanded.lower_bound(ChildPath(parent, first)); path != mExpanded.end();) {
    if (!parent.IsAncestorOf(*path)) break;
    moved.push_back(*path);
    path = mExpanded.erase(path);
  }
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

// Rebuild.
bool NimUIPaneTreeViewFrame::HasRenderers() const {
  if (mRenderers.empty()) return false;
  return std::find(mRenderers.begin(), mRenderers.end(), nullptr) == mRenderers.end();
}

bool NimUIPaneTreeViewFrame::HasRoot() { return mAdaptor != nullptr && mAdaptor->GetRoot() != nullptr; }

int32_t NimUIPaneTreeViewFrame::BaseDepth() const { return mRootPath.GetDepth() + (mRootVisible ? 0 : 1); }

int32_t NimUIPaneTreeViewFrame::PageRows() const { return mRowHeight > 0 ? GetFrame().Height() / mRowHeight : 0; }

void NimUIPaneTreeViewFrame::Rebuild() {
  if (mUpdateDepth > 0) return;
  if (mInRebuild) {
    mRebuildAgain = true;
    return;
  }
  NimUIViewPassGuard guard(&mInRebuild);
  for (int32_t pass = 0; pass < NimUIViewPassGuard::kMaxPasses; ++pass) {
    mRebuildAgain = false;
    RebuildPass();
    if (!mRebuildAgain || mUpdateDepth > 0) break;
  }
}

void NimUIPaneTreeViewFrame::MeasureRowHeight() {
  // The content widths set here make the header lay out and broadcast; this rebuild serves them.
  NimUIViewPassGuard hold(&mUpdateDepth);
  int32_t height = 0;
  for (size_t column = 0; column < mRenderers.size(); ++column) {
    NimUIPane* content = mRenderers[column]->CreateCellPane(this);
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    content->GetMinimumSize(&contentWidth, &contentHeight);
    delete content;
    if (mHeader != nullptr) mHeader->SetColumnContentWidth(static_cast<int32_t>(column), contentWidth);
    height = std::max(height, contentHeight);
  }
  mRowHeight = height;
}

void NimUIPaneTreeViewFrame::RebuildPass() {
  if (!HasRenderers()) return;
  NimUIApplication* application = NimUIApplication::Get();
  if (mFocusCheck && application != nullptr) {
    // No cell may keep the keyboard focus while it is refilled.
    for (NimUIPane* pane = application->GetTargetPane(); pane != nullptr; pane = pane->GetSuperPane()) {
      if (pane == this) {
        TakeFocus();
        break;
      }
    }
  }
  if (mRowHeight == 0) MeasureRowHeight();
  // While the rows have no height nothing fits, and nothing may divide by it.
  const int32_t slots = mRowHeight > 0 ? (GetFrame().Height() + mRowHeight - 1) / mRowHeight : 0;
  EnsureRowPanes(slots);
  EnsureRows();
  if (mPrunePending) PruneSelection();
  // Rebuilds asked for while taking the focus or pruning the selection are served by this pass.
  mRebuildAgain = false;

  NimUIHiliteState base;
  base.SetFocused(HasFocusInChain());
  base.SetEnabled(IsEnabled());
  NimUIRect rowRect{0, -mHorizontalOffset, mRowHeight, GetFrame().Width()};
  const int32_t shown = std::max(0, std::min(slots, static_cast<int32_t>(mRows.size()) - mFirstVisibleRow));
  const int32_t columns = GetColumnCount();
  for (int32_t k = 0; k < shown; ++k) {
    const int32_t index = mFirstVisibleRow + k;
    const Row& row = mRows[static_cast<size_t>(index)];
    const bool selected = mSelection->IsSelected(row.path);
    NimUIHiliteState state = base;
    state.SetAlternateRow(index % 2 != 0);
    state.SetSelected(selected);
    const Slot& slot = mSlots[static_cast<size_t>(k)];
    slot.rowPane->SetHiliteState(state);
    slot.rowPane->SetFrame(rowRect);
    rowRect.Offset(mRowHeight, 0);
    slot.rowPane->Show();

    int32_t left = 0;
    for (int32_t position = 0; position < columns; ++position) {
      const int32_t column = mHeader != nullptr ? mHeader->GetLogicalIndex(position) : position;
      if (column < 0 || column >= columns) continue;
      NimUIPane* cell = slot.cells[static_cast<size_t>(column)];
      NimUIPane* content = slot.contents[static_cast<size_t>(column)];
      NimUIModelRenderer* renderer = mRenderers[static_cast<size_t>(column)];
      if (mHeader != nullptr && !mHeader->IsColumnVisible(column)) {
        cell->Hide();
        renderer->UpdateCellPane(content, nullptr, NimUICellState());
        continue;
      }
      cell->Show();
      if (mRefillCells) {
        NimUICellState cellState;
        cellState.selected = selected;
        renderer->UpdateCellPane(content, mAdaptor->GetColumnModel(row.node, column), cellState);
      }
      if (column == 0) ConfigureButton(slot.button, row.node, row.path);
      const int32_t width = mHeader != nullptr ? mHeader->GetColumnWidth(column) : GetFrame().Width();
      PositionCell(cell, NimUIRect{0, left, mRowHeight, left + width}, row.path, column == 0);
      left += width;
    }
  }
  for (size_t k = static_cast<size_t>(shown); k < mSlots.size(); ++k) {
    mSlots[k].rowPane->Hide();
    ClearContents(mSlots[k]);
  }
  UpdateScrollBars();
  mFocusCheck = true;
  mRefillCells = true;
}

void NimUIPaneTreeViewFrame::PositionCell(NimUIPane* cell, const NimUIRect& rect, const NimUITreePath& path,
                                          bool treeColumn) {
  NimUIRect placed = rect;
  if (treeColumn) placed.left += (path.GetDepth() - BaseDepth()) * mIndentation + kTreeCellInset;
  cell->SetFrameAdjusting(placed);
}

void NimUIPaneTreeViewFrame::ConfigureButton(TreeDisclosureButton* button, NimUIModel* node,
                                             const NimUITreePath& path) {
  if (button == nullptr) return;
  button->SetPath(path);
  const bool hasChildren = !mAdaptor->IsLeaf(node) && mAdaptor->GetChildCount(node) > 0;
  button->SetVisible(hasChildren);
  button->SetDisclosed(IsExpanded(path));
}

void NimUIPaneTreeViewFrame::UpdateScrollBars() {
  if (mVerticalBar != nullptr) {
    // The page is the rows that fit, as in a list view: a page as large as the total would pin the
    // bar at the top and the tree could never scroll.
    const int32_t page = PageRows();
    mVerticalBar->SetStep(kVerticalStep);
    mVerticalBar->SetPageStep(page);
    mVerticalBar->SetState(static_cast<int32_t>(mRows.size()), page, mFirstVisibleRow);
  }
  if (mHorizontalBar != nullptr) {
    const int32_t total = mHeader != nullptr ? mHeader->GetVisibleColumnsWidth() : 0;
    const int32_t width = GetFrame().Width();
    mHorizontalBar->SetStep(kHorizontalStep);
    mHorizontalBar->SetPageStep(width);
    mHorizontalBar->SetState(total, width, mHorizontalOffset);
  }
}

// Row slots.
void NimUIPaneTreeViewFrame::EnsureRowPanes(int32_t count) {
  while (static_cast<int32_t>(mSlots.size()) < count) {
    Slot slot;
    slot.rowPane = new NimUIPaneContaining(this, 0, nullptr);
    slot.button = nullptr;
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
        button->AddListener(this);
        slot.button = button;
      }
      NimUIPane* content = mRenderers[column]->CreateCellPane(cell);
      box->AddPane(content, 1, NimUILayout::kAlignFill, NimUILayout::kAlignFill);
      cell->SetLayout(box);
      slot.cells.push_back(cell);
      slot.contents.push_back(content);
    }
    mSlots.push_back(std::move(slot));
  }
}

void NimUIPaneTreeViewFrame::ClearRowPanes() {
  std::vector<Slot> slots;
  slots.swap(mSlots);
  for (Slot& slot : slots) delete slot.rowPane;
  mRowHeight = 0;
}

void NimUIPaneTreeViewFrame::ClearContents(const Slot& slot) {
  for (size_t column = 0; column < slot.contents.size() && column < mRenderers.size(); ++column) {
    if (mRenderers[column] != nullptr) {
      mRenderers[column]->UpdateCellPane(slot.contents[column], nullptr, NimUICellState());
    }
  }
}

void NimUIPaneTreeViewFrame::ClearCellContents() {
  // Only while a model change is still bracketed: a cell must not keep a node the change may
  // delete; the bracket's end fills the cells again.
  if (mUpdateDepth == 0 || !mCellsFilled) return;
  for (const Slot& slot : mSlots) ClearContents(slot);
  mCellsFilled = false;
}

NimUIPane* NimUIPaneTreeViewFrame::GetRowPane(int32_t slot) const {
  if (slot < 0 || slot >= CountRowSlots()) return nullptr;
  return mSlots[static_cast<size_t>(slot)].rowPane;
}

NimUIPane* NimUIPaneTreeViewFrame::GetCellPane(int32_t slot, int32_t column) const {
  if (slot < 0 || slot >= CountRowSlots()) return nullptr;
  const std::vector<NimUIPane*>& cells = mSlots[static_cast<size_t>(slot)].cells;
  if (column < 0 || column >= static_cast<int32_t>(cells.size())) return nullptr;
  return cells[static_cast<size_t>(column)];
}

NimUIPane* NimUIPaneTreeViewFrame::GetContentPane(int32_t slot, int32_t column) const {
  if (slot < 0 || slot >= CountRowSlots()) return nullptr;
  const std::vector<NimUIPane*>& contents = mSlots[static_cast<size_t>(slot)].contents;
  if (column < 0 || column >= static_cast<int32_t>(contents.size())) return nullptr;
  return contents[static_cast<size_t>(column)];
}

TreeDisclosureButton* NimUIPaneTreeViewFrame::GetDisclosureButton(int32_t slot) const {
  if (slot < 0 || slot >= CountRowSlots()) return nullptr;
  return mSlots[static_cast<size_t>(slot)].button;
}

// Queries.
int32_t NimUIPaneTreeViewFrame::GetPreferredColumnWidth(int32_t column) {
  NimUICheckIndex(column, mRenderers.size());
  NimUIModelRenderer* renderer = mRenderers[static_cast<size_t>(column)];
  if (renderer == nullptr || mAdaptor == nullptr) return 0;
  EnsureRows();
  NimUIPane* content = renderer->CreateCellPane(this);
  int32_t widest = 0;
  for (const Row& row : mRows) {
    renderer->UpdateCellPane(content, mAdaptor->GetColumnModel(row.node, column), NimUICellState());
    int32_t width = 0;
    content->GetMinimumSize(&width, nullptr);
    if (column == 0) width += (row.path.GetDepth() - BaseDepth() + 1) * mIndentation + kTreeCellInset;
    widest = std::max(widest, width);
  }
  delete content;
  return widest;
}

int32_t NimUIPaneTreeViewFrame::PositionOf(const std::vector<NimUITreePath>& paths, const NimUITreePath& path) const {
  if (!path.IsValid()) return -1;
  const auto found = std::find(paths.begin(), paths.end(), path);
  return found == paths.end() ? -1 : static_cast<int32_t>(found - paths.begin());
}

void NimUIPaneTreeViewFrame::ScrollToPath(const NimUITreePath& path) {
  if (mRowHeight == 0) return;
  const int32_t row = PositionOf(GetDisplayedPaths(), path);
  if (row < 0) return;
  const int32_t visible = std::max(1, GetFrame().Height() / mRowHeight);
  int32_t first = mFirstVisibleRow;
  if (row < mFirstVisibleRow) {
    first = row;
  } else if (row > mFirstVisibleRow + visible - 1) {
    first = row + 1 - visible;
  }
  if (first == mFirstVisibleRow) return;
  mFirstVisibleRow = first;
  Rebuild();
}

// Pane overrides.
void NimUIPaneTreeViewFrame::CalcMinimumSize(int32_t* width, int32_t* height) {
  if (width != nullptr) {
    *width = 0;
    if (mHeader != nullptr) mHeader->GetMinimumSize(width, nullptr);
  }
  if (height != nullptr) {
    EnsureRows();
    *height = static_cast<int32_t>(mRows.size()) * mRowHeight;
  }
}

void NimUIPaneTreeViewFrame::DoLayout() {
  BeginUpdate();
  if (mHeader != nullptr && !mHeader->GetVisibleFlag()) mHeader->ResizeFrameTo(GetImageRect().Width(), 1);
  EndUpdate();
}

void NimUIPaneTreeViewFrame::FocusGained() {
  mFocusCheck = false;
  Rebuild();
}

void NimUIPaneTreeViewFrame::FocusLost() {
  mFocusCheck = false;
  mRefillCells = false;
  Rebuild();
}

// Input.
void NimUIPaneTreeViewFrame::ClickAction(const NimUIClickRecord& click) {
  if (!IsEnabled() || mSelector == nullptr || !HasRoot()) return;
  const double v = static_cast<int32_t>(click.v);
  const double h = static_cast<int32_t>(click.h);
  // The button under the point has handled the click itself.
  if (dynamic_cast<TreeDisclosureButton*>(FindSubPaneAt(LocalToPort(NimUIPoint{v, h}))) != nullptr) return;
  if (mRowHeight == 0) return;
  const std::vector<NimUITreePath> paths = GetDisplayedPaths();
  int32_t row = static_cast<int32_t>(click.v) / mRowHeight + mFirstVisibleRow;
  if (row < 0 || row >= static_cast<int32_t>(paths.size())) row = -1;
  mSelector->HandleClick(paths, row, click);
}

bool NimUIPaneTreeViewFrame::HandleKey(const NimUIKeyRecord& key) {
  const bool left = key.keyCode == kNimUIKeyLeft;
  const bool right = key.keyCode == kNimUIKeyRight;
  if (mSelector != nullptr && mAdaptor != nullptr && (left || right)) {
    const NimUITreePath lead = mSelection->GetLeadPath();
    NimUIModel* node = lead.IsValid() ? ResolveTreePath(mAdaptor.get(), lead) : nullptr;
    if (node != nullptr && !mAdaptor->IsLeaf(node)) {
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
        target = target == -1 ? last : std::max(target - 1, 0);
      } else if (key.keyCode == kNimUIKeyDown) {
        target = target == -1 ? 0 : std::min(target + 1, last);
      } else if (target != -1) {
        // The parent row: the nearest row above one level up; none for a top-level row.
        const int32_t parentDepth = paths[static_cast<size_t>(target)].GetDepth() - 1;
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
        ScrollToPath(mSelection->GetLeadPath());
        return true;
      }
    }
  }
  // Left and Right belong to the tree even when they change nothing.
  if (left || right) return true;
  return NimUIPaneContaining::HandleKey(key);
}

bool NimUIPaneTreeViewFrame::ObeyCommand(const NimUICommand& command) {
  if (IsEnabled() && mSelector != nullptr && HasRoot()) {
    // A menu command carries no event; the selectors decide on the code alone.
    NimUIEvent carrier(command.code);
    NimUIEvent* event = command.event != nullptr ? command.event : &carrier;
    if (mSelector->ExecuteCommand(GetDisplayedPaths(), event)) return true;
  }
  return NimUIPaneContaining::ObeyCommand(command);
}

bool NimUIPaneTreeViewFrame::UpdateMenuItem(NimUIMenuItem* item) {
  if (IsEnabled() && mSelector != nullptr && HasRoot() && mSelector->UpdateCommandStatus(GetDisplayedPaths(), item)) {
    return true;
  }
  return NimUIPaneContaining::UpdateMenuItem(item);
}

bool NimUIPaneTreeViewFrame::DragEnter(NimUIDragParameter*) { return false; }

bool NimUIPaneTreeViewFrame::DragOver(NimUIDragParameter*) {
  if (mAdaptor != nullptr) Rebuild();
  return false;
}

void NimUIPaneTreeViewFrame::DragLeave() {
  Rebuild();
  Refresh();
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
      SetModel(model);
    } else if (message == NimUITreeModel::kTreeChanged) {
      auto* change = dynamic_cast<TreeModelUpdateParameter*>(parameter);
      const TreeModelUpdateEvent* event = change != nullptr ? change->GetValue() : nullptr;
      if (event != nullptr && event->GetKind() == TreeModelUpdateEvent::kInserted) {
        BeginUpdate();
        mSelection->NodesInserted(event->GetParent(), event->GetFirst(), event->GetLast());
        ExpandedNodesInserted(event->GetParent(), event->GetFirst(), event->GetLast());
        EmptyRows();
        EndUpdate();
      } else if (event != nullptr && event->GetKind() == TreeModelUpdateEvent::kRemoved) {
        BeginUpdate();
        mSelection->NodesRemoved(event->GetParent(), event->GetFirst(), event->GetLast());
        ExpandedNodesRemoved(event->GetParent(), event->GetFirst(), event->GetLast());
        EmptyRows();
        EndUpdate();
        ClearCellContents();
      }
    }
  } else if (sender == mHeader && mHeader != nullptr && message == ListHeaderParameter::kMessage) {
    auto* change = dynamic_cast<ListHeaderBroadcastParameter*>(parameter);
    const ListHeaderParameter* what = change != nullptr ? change->GetValue() : nullptr;
    if (what != nullptr && what->GetKind() == ListHeaderParameter::kColumnsChanged) {
      Rebuild();
    } else if (what != nullptr && (what->GetKind() == ListHeaderParameter::kSortColumnChanged ||
                                   what->GetKind() == ListHeaderParameter::kSortDirectionChanged)) {
      EmptyRows();
      Rebuild();
    }
  } else if (sender == mSelection && message == NimUITreeSelection::kSelectionChanged) {
    if (!mEchoedSelection) {
      mFocusCheck = false;
      Rebuild();
    }
  } else if (sender == mVerticalBar && mVerticalBar != nullptr && message == FourCharCode("scrv")) {
    auto* value = dynamic_cast<NimSys::BroadcastSingleParameter<int32_t>*>(parameter);
    if (value != nullptr && value->GetValue() != mFirstVisibleRow) {
      mFirstVisibleRow = value->GetValue();
      Rebuild();
    }
    return true;
  } else if (sender == mHorizontalBar && mHorizontalBar != nullptr && message == FourCharCode("scrh")) {
    auto* value = dynamic_cast<NimSys::BroadcastSingleParameter<int32_t>*>(parameter);
    if (value != nullptr && value->GetValue() != mHorizontalOffset) {
      mHorizontalOffset = value->GetValue();
      Rebuild();
    }
    return true;
  } else if (message == FourCharCode("phit")) {
    auto* button = dynamic_cast<TreeDisclosureButton*>(sender);
    if (button != nullptr) {
      auto* hit = dynamic_cast<NimUIPane::BroadcastHitActionParameters*>(parameter);
      BeginUpdate();
      ExpandOrCollapse(button->GetPath(), button->IsDisclosed(), hit != nullptr ? hit->modifiers : 0);
      EndUpdate();
    }
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
