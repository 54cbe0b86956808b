#pragma once

#include <cstdint>
#include <vector>

#include "gui/model/NimUIListModel.h"
#include "gui/model/NimUIMutableListModel.h"
#include "sysframework/broadcast/Listener.h"

// The list model that owns its elements and listens to them: an element's own 'modc' goes out as
// a change of its row. Every edit changes the array first, then broadcasts, then starts listening
// to a new element or deletes a replaced one, so listeners read the new state and may still touch
// a replaced element while its row's change goes out.
//
// An element may sit at more than one row: its 'modc' then names the first, and it is deleted once,
// when it leaves the model's last row.
class NimUIDefaultListModel : public NimUIListModel, public NimUIMutableListModel, public NimSys::Listener {
 public:
  NimUIDefaultListModel() = default;
  // Deletes the elements in row order.
  ~NimUIDefaultListModel() override;

  int32_t GetSize() const override;
  // An index outside the rows throws std::out_of_range.
  NimUIModel* GetElementAt(int32_t index) const override;
  // Empties the model, broadcasts 'modc' (listeners see it empty), then deletes the elements.
  virtual void RemoveAll();

  bool CanInsertAt(int32_t index) const override;
  bool CanRemoveAt(int32_t index) const override;
  // Replaces and deletes the element at index ('limc' kind 2); an index outside the rows throws
  // before anything changes, and the caller keeps the element.
  void SetElementAt(int32_t index, NimUIModel* element) override;
  // 0 <= index <= size ('limc' kind 0); another index throws before anything changes, and the
  // caller keeps the element.
  void InsertElementAt(int32_t index, NimUIModel* element) override;
  // Hands the element back to the caller ('limc' kind 1); the model no longer hears it.
  NimUIModel* RemoveElementAt(int32_t index) override;

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  bool Holds(const NimUIModel* element) const;
  void DeleteElements(std::vector<NimUIModel*>* elements);

  std::vector<NimUIModel*> mElements;
};
