#pragma once

#include <cstdint>

#include "gui/model/NimUIModel.h"

// An ordered sequence of elements, each a model of its own. Row changes go out as 'limc' with a
// ListModelUpdateParameter.
class NimUIListModel : public NimUIModel {
 public:
  static constexpr uint32_t kListChanged = NimSys::FourCharCode("limc");

  virtual int32_t GetSize() const = 0;
  // The element stays the model's.
  virtual NimUIModel* GetElementAt(int32_t index) const = 0;

  void FireIntervalAdded(int32_t first, int32_t last);
  void FireIntervalRemoved(int32_t first, int32_t last);
  void FireContentsChanged(int32_t first, int32_t last);

 private:
  void FireListChanged(int32_t kind, int32_t first, int32_t last);
};
