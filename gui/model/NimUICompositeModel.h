#pragma once

#include <cstdint>

class NimUIModel;

// A model whose elements are rows of columns: views ask it for the model of one cell, to show and
// to sort by.
class NimUICompositeModel {
 public:
  NimUICompositeModel() = default;
  NimUICompositeModel(const NimUICompositeModel&) = delete;
  NimUICompositeModel& operator=(const NimUICompositeModel&) = delete;
  virtual ~NimUICompositeModel() = default;

  virtual int32_t GetColumnCount() const = 0;
  // The model holding that column of the element; it stays the element's.
  virtual NimUIModel* GetColumnModel(NimUIModel* element, int32_t column) const = 0;
};
