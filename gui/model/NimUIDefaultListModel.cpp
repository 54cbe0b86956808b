/*
 * Keeps the elements as pointers in a vector and turns edits, and the elements' own changes, into
 * row broadcasts. One pointer may fill several rows and a row may be null, so the code asks Holds
 * whether an element has left its last row before it lets go of it. Clearing and destruction share
 * DeleteElements, which works on a vector already swapped out of the model.
 */
#include "gui/model/NimUIDefaultListModel.h"

#include <algorithm>
#include <unordered_set>

#include "gui/model/NimUIIndexError.h"

NimUIDefaultListModel::~NimUIDefaultListModel() {
  std::vector<NimUIModel*> elements;
  elements.swap(mElements);
  DeleteElements(&elements);
}

int32_t NimUIDefaultListModel::GetSize() const { return static_cast<int32_t>(mElements.size()); }

NimUIModel* NimUIDefaultListModel::GetElementAt(int32_t index) const {
  NimUICheckIndex(index, mElements.size());
  return mElements[static_cast<size_t>(index)];
}

void NimUIDefaultListModel::RemoveAll() {
  std::vector<NimUIModel*> elements;
  // After the swap listeners read size 0, while the elements stay alive until the broadcast is
  // over.
  elements.swap(mElements);
  BroadcastModelChanged();
  DeleteElements(&elements);
}

bool NimUIDefaultListModel::CanInsertAt(int32_t) const { return true; }

bool NimUIDefaultListModel::CanRemoveAt(int32_t) const { return true; }

void NimUIDefaultListModel::SetElementAt(int32_t index, NimUIModel* element) {
  NimUICheckIndex(index, mElements.size());
  NimUIModel* old = mElements[static_cast<size_t>(index)];
  mElements[static_cast<size_t>(index)] = element;
  FireContentsChanged(index, index);
  if (element != nullptr) element->AddListener(this);
  // With rows A, B, A, setting row 0 to C keeps A alive, because row 2 still holds it.
  if (old != nullptr && old != element && !Holds(old)) delete old;
}

void NimUIDefaultListModel::InsertElementAt(int32_t index, NimUIModel* element) {
  // An index equal to the size appends: with 3 rows, 0 to 3 are accepted.
  if (index < 0 || static_cast<size_t>(index) > mElements.size()) NimUIThrowIndexError();
  mElements.insert(mElements.begin() + index, element);
  FireIntervalAdded(index, index);
  if (element != nullptr) element->AddListener(this);
}

NimUIModel* NimUIDefaultListModel::RemoveElementAt(int32_t index) {
  NimUICheckIndex(index, mElements.size());
  NimUIModel* element = mElements[static_cast<size_t>(index)];
  mElements.erase(mElements.begin() + index);
  // Checked after the erase, so only other rows count: taking row 0 from A, A leaves the model
  // listening for the remaining A.
  if (element != nullptr && !Holds(element)) element->RemoveListener(this);
  FireIntervalRemoved(index, index);
  return element;
}

bool NimUIDefaultListModel::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                            NimSys::BroadcastParameter*) {
  if (message != kModelChanged || sender == nullptr) return true;
  for (size_t row = 0; row < mElements.size(); ++row) {
    if (mElements[row] != nullptr && static_cast<NimSys::Broadcaster*>(mElements[row]) == sender) {
      FireContentsChanged(static_cast<int32_t>(row), static_cast<int32_t>(row));
      break;
    }
  }
  return true;
}

bool NimUIDefaultListModel::Holds(const NimUIModel* element) const {
  return std::find(mElements.begin(), mElements.end(), element) != mElements.end();
}

void NimUIDefaultListModel::DeleteElements(std::vector<NimUIModel*>* elements) {
  std::unordered_set<NimUIModel*> deleted;
  for (NimUIModel* element : *elements) {
    // The set remembers pointers already deleted, so a repeated one is skipped before it is
    // touched again.
    if (element == nullptr || !deleted.insert(element).second) continue;
    element->RemoveListener(this);
    delete element;
  }
  elements->clear();
}
