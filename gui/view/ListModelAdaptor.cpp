/*
 * Gives a list view one interface for size, editing and columns over whatever model it wraps. The
 * constructor finds out once which optional interfaces the model has, and each later call either
 * forwards to the one it needs or returns a fixed fallback.
 */
#include "gui/view/ListModelAdaptor.h"

ListModelAdaptor::ListModelAdaptor(NimUIListModel* model)
    : mModel(model),
      mMutable(dynamic_cast<NimUIMutableListModel*>(model)),
      mComposite(dynamic_cast<NimUICompositeModel*>(model)) {}

int32_t ListModelAdaptor::GetSize() const { return mModel != nullptr ? mModel->GetSize() : 0; }

// Needs a model; without one GetSize is 0, so no index is in range.
NimUIModel* ListModelAdaptor::GetElementAt(int32_t index) const { return mModel->GetElementAt(index); }

bool ListModelAdaptor::CanInsertAt(int32_t index) const { return mMutable != nullptr && mMutable->CanInsertAt(index); }

bool ListModelAdaptor::CanRemoveAt(int32_t index) const { return mMutable != nullptr && mMutable->CanRemoveAt(index); }

void ListModelAdaptor::SetElementAt(int32_t index, NimUIModel* element) {
  if (mMutable != nullptr) mMutable->SetElementAt(index, element);
}

void ListModelAdaptor::InsertElementAt(int32_t index, NimUIModel* element) {
  if (mMutable != nullptr) mMutable->InsertElementAt(index, element);
}

NimUIModel* ListModelAdaptor::RemoveElementAt(int32_t index) {
  return mMutable != nullptr ? mMutable->RemoveElementAt(index) : nullptr;
}

int32_t ListModelAdaptor::GetColumnCount() const { return mComposite != nullptr ? mComposite->GetColumnCount() : 1; }

NimUIModel* ListModelAdaptor::GetColumnModel(NimUIModel* element, int32_t column) const {
  return mComposite != nullptr ? mComposite->GetColumnModel(element, column) : element;
}
