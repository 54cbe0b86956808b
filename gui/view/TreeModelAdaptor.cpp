/*
 * Passes tree questions straight to the wrapped model and column questions to its column
 * interface, which is looked up once at construction.
 */
#include "gui/view/TreeModelAdaptor.h"

// The cast gives null where the model's class has no column interface. The tree calls use mModel
// unchecked, so the model must not be null.
TreeModelAdaptor::TreeModelAdaptor(NimUITreeModel* model)
    : mModel(model), mComposite(dynamic_cast<NimUICompositeModel*>(model)) {}

NimUIModel* TreeModelAdaptor::GetRoot() { return mModel->GetRoot(); }

int32_t TreeModelAdaptor::GetChildCount(NimUIModel* node) { return mModel->GetChildCount(node); }

NimUIModel* TreeModelAdaptor::GetChild(NimUIModel* node, int32_t index) { return mModel->GetChild(node, index); }

bool TreeModelAdaptor::IsLeaf(NimUIModel* node) { return mModel->IsLeaf(node); }

int32_t TreeModelAdaptor::GetColumnCount() const { return mComposite != nullptr ? mComposite->GetColumnCount() : 1; }

NimUIModel* TreeModelAdaptor::GetColumnModel(NimUIModel* node, int32_t column) const {
  return mComposite != nullptr ? mComposite->GetColumnModel(node, column) : node;
}
