#pragma once

#include <cstdint>

#include "gui/model/NimUICompositeModel.h"
#include "gui/model/NimUITreeModel.h"

// How a tree view frame reads the tree model it shows: the model's own answers, and a single
// column of the nodes themselves where the model has no column interface. It never broadcasts;
// the frame listens to the wrapped model.
class TreeModelAdaptor : public NimUITreeModel, public NimUICompositeModel {
 public:
  // The model is not owned.
  explicit TreeModelAdaptor(NimUITreeModel* model);

  NimUITreeModel* GetModel() const { return mModel; }

  NimUIModel* GetRoot() override;
  int32_t GetChildCount(NimUIModel* node) override;
  NimUIModel* GetChild(NimUIModel* node, int32_t index) override;
  bool IsLeaf(NimUIModel* node) override;

  int32_t GetColumnCount() const override;
  NimUIModel* GetColumnModel(NimUIModel* node, int32_t column) const override;

 private:
  NimUITreeModel* mModel;
  NimUICompositeModel* mComposite;
};
