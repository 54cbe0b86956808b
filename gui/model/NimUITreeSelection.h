#pragma once

#include <cstdint>
#include <set>

#include "gui/model/NimUITreePath.h"
#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/core/NimSysFourCharCode.h"

// The selected nodes of a tree view, as paths in NimUITreePathLess order, with a lead and an
// anchor path (invalid = none). The tree counterpart of NimUIListSelection: 'tslc' (no parameter)
// at once outside a batch, once at the outermost end of a batch whose set changed.
class NimUITreeSelection : public NimSys::Broadcaster {
 public:
  static constexpr uint32_t kSelectionChanged = NimSys::FourCharCode("tslc");
  using PathSet = std::set<NimUITreePath, NimUITreePathLess>;
  using const_iterator = PathSet::const_iterator;

  NimUITreeSelection();
  // Copies the paths, lead, anchor and batch state; not the listeners.
  NimUITreeSelection(const NimUITreeSelection& other);

  bool IsSelected(const NimUITreePath& path) const { return mSelected.count(path) != 0; }
  bool IsEmpty() const { return mSelected.empty(); }
  int32_t GetSelectedCount() const { return static_cast<int32_t>(mSelected.size()); }
  const_iterator SelectedBegin() const { return mSelected.begin(); }
  const_iterator SelectedEnd() const { return mSelected.end(); }

  const NimUITreePath& GetLeadPath() const { return mLead; }
  void SetLeadPath(const NimUITreePath& path) { mLead = path; }
  const NimUITreePath& GetAnchorPath() const { return mAnchor; }
  void SetAnchorPath(const NimUITreePath& path) { mAnchor = path; }

  // As NimUIListSelection::SetSelected, with a cleared lead invalid and empty.
  void SetSelected(const NimUITreePath& path, bool select);
  void Clear();

  void BeginChanges();
  void EndChanges();
  int32_t GetBatchDepth() const { return mBatchDepth; }

  // Keep the paths in step with a 'trmc': children first to last of the node at parent (a valid
  // path) were inserted or removed. Paths below them move by the count at the parent's depth;
  // removed nodes leave with their descendants. Each runs in a batch of its own.
  void NodesInserted(const NimUITreePath& parent, int32_t first, int32_t last);
  void NodesRemoved(const NimUITreePath& parent, int32_t first, int32_t last);

  // The selected paths none of whose ancestors is selected, as a new selection whose lead and
  // anchor are the last such path.
  NimUITreeSelection WithoutDescendants() const;

 private:
  void Changed();
  // The end of the paths inside parent: the lower bound of its next sibling, or the end for the
  // root.
  const_iterator EndOfChildren(const NimUITreePath& parent) const;
  void ShiftPaths(const_iterator begin, const_iterator end, int32_t depth, int32_t delta);

  int32_t mBatchDepth = 0;
  PathSet mSnapshot;
  NimUITreePath mLead;
  NimUITreePath mAnchor;
  PathSet mSelected;
};
