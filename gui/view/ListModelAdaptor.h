#pragma once

#include <cstdint>

#include "gui/model/NimUICompositeModel.h"
#include "gui/model/NimUIListModel.h"
#include "gui/model/NimUIMutableListModel.h"

// How a list view frame reads the list model it shows: the model's own answers where it has the
// editing or the column interface, and a single column of the elements themselves where it has
// none. It never broadcasts; the frame listens to the wrapped model.
class ListModelAdaptor : public NimUIListModel, public NimUIMutableListModel, public NimUICompositeModel {
 public:
  // The model is not owned.
  explicit ListModelAdaptor(NimUIListModel* model);

  NimUIListModel* GetModel() const { return mModel; }

  int32_t GetSize() const override;
  NimUIModel* GetElementAt(int32_t index) const override;

  // False, and nothing done, without an editing interface; insertion and removal are only asked
  // of a model that has one.
  bool CanInsertAt(int32_t index) const override;
  bool CanRemoveAt(int32_t index) const override;
  void SetElementAt(int32_t index, NimUIModel* element) override;
  void InsertElementAt(int32_t index, NimUIModel* element) override;
  NimUIModel* RemoveElementAt(int32_t index) override;

  // 1 and the element itself without a column interface.
  int32_t GetColumnCount() const override;
  NimUIModel* GetColumnModel(NimUIModel* element, int32_t column) const override;

 private:
  NimUIListModel* mModel;
  NimUIMutableListModel* mMutable;
  NimUICompositeModel* mComposite;
};
