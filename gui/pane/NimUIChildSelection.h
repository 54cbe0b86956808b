#pragma once

#include <cstdint>

class NimUIPane;

// The selected state of a container's children (its sub-panes, by index), as rows of a list made
// of panes draw it: a summary of how many are selected, and a way to clear them all.
class NimUIChildSelection {
 public:
  static constexpr int32_t kNoneSelected = 0;
  static constexpr int32_t kOneSelected = 1;
  static constexpr int32_t kSomeSelected = 2;
  static constexpr int32_t kAllSelected = 3;

  // The container is not owned; it owns this object.
  explicit NimUIChildSelection(NimUIPane* container) : mContainer(container) {}

  // Counts the children whose highlight state is selected: none 0, all of them (also the only
  // one) 3, exactly one of several 1, more than one but not all 2.
  void UpdateChildrenSelectionSummary();
  // Clears the selected bit of every child. When the outermost of nested calls ends and a child
  // was selected before, the summary is updated and the container broadcasts 'selc'.
  void ClearChildrenSelectedState();
  int32_t GetSummary() const { return mSummary; }

 private:
  NimUIPane* mContainer;
  int32_t mSummary = kNoneSelected;
  int32_t mNesting = 0;
  bool mClearedAny = false;
};
