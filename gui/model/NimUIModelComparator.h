#pragma once

class NimUIModel;

// How a view sorts by one column: a strict weak order over the column models of two rows.
class NimUIModelComparator {
 public:
  NimUIModelComparator() = default;
  NimUIModelComparator(const NimUIModelComparator&) = delete;
  NimUIModelComparator& operator=(const NimUIModelComparator&) = delete;
  virtual ~NimUIModelComparator() = default;

  virtual bool Less(const NimUIModel* a, const NimUIModel* b) const = 0;
};
