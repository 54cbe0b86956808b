#pragma once

#include <cstdint>

class NimUIModel;

// The editing side of a list model, mixed into it. Ownership of elements passes with them: an
// inserted or set element becomes the model's, a removed one the caller's.
class NimUIMutableListModel {
 public:
  NimUIMutableListModel() = default;
  NimUIMutableListModel(const NimUIMutableListModel&) = delete;
  NimUIMutableListModel& operator=(const NimUIMutableListModel&) = delete;
  virtual ~NimUIMutableListModel() = default;

  // Bracket a series of edits with 'bega' and 'enda' from the list model this is part of, so that
  // views rebuild once; nothing goes out when this is mixed into no list model.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual bool CanInsertAt(int32_t index) const = 0;
  virtual bool CanRemoveAt(int32_t index) const = 0;
  virtual void SetElementAt(int32_t index, NimUIModel* element) = 0;
  virtual void InsertElementAt(int32_t index, NimUIModel* element) = 0;
  virtual NimUIModel* RemoveElementAt(int32_t index) = 0;
};
