#pragma once

#include <cstdint>
#include <set>

#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/core/NimSysFourCharCode.h"

// The selected rows of a list view, as model row indices, with the lead (the row last acted on)
// and the anchor (the fixed end of a Shift range); -1 means none. Lead and anchor need not be
// selected and take no part in telling whether the selection changed.
//
// Every change broadcasts 'lslc' (no parameter) at once outside a batch. Inside a batch nothing
// goes out; the outermost end broadcasts once when the selected rows differ from those at the
// outermost begin, and not at all when they are the same again.
class NimUIListSelection : public NimSys::Broadcaster {
 public:
  static constexpr uint32_t kSelectionChanged = NimSys::FourCharCode("lslc");
  using const_iterator = std::set<int32_t>::const_iterator;

  NimUIListSelection() = default;

  bool IsSelected(int32_t row) const { return mSelected.count(row) != 0; }
  bool IsEmpty() const { return mSelected.empty(); }
  int32_t GetSelectedCount() const { return static_cast<int32_t>(mSelected.size()); }
  // Ascending.
  const_iterator SelectedBegin() const { return mSelected.begin(); }
  const_iterator SelectedEnd() const { return mSelected.end(); }

  int32_t GetLeadIndex() const { return mLead; }
  void SetLeadIndex(int32_t row) { mLead = row; }
  int32_t GetAnchorIndex() const { return mAnchor; }
  void SetAnchorIndex(int32_t row) { mAnchor = row; }

  // Selecting makes the row lead and anchor; deselecting the lead clears it, and an anchor on the
  // deselected row takes the lead's value. A row already in the state asked for changes nothing.
  void SetSelected(int32_t row, bool select);
  // Empties the selection and clears lead and anchor; broadcasts outside a batch even when
  // nothing was selected.
  void Clear();

  void BeginChanges();
  void EndChanges();
  int32_t GetBatchDepth() const { return mBatchDepth; }

  // Keep the rows in step with the model: rows first to last were inserted or removed.
  void RowsInserted(int32_t first, int32_t last);
  void RowsRemoved(int32_t first, int32_t last);

 private:
  void Changed();

  int32_t mBatchDepth = 0;
  std::set<int32_t> mSnapshot;
  int32_t mLead = -1;
  int32_t mAnchor = -1;
  std::set<int32_t> mSelected;
};
