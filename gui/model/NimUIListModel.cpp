/*
 * Sends row changes of a list as one message; the three public methods differ only in the kind
 * they pass to FireListChanged, which builds the event and its parameter.
 */
#include "gui/model/NimUIListModel.h"

#include "gui/model/ListModelUpdateEvent.h"

void NimUIListModel::FireIntervalAdded(int32_t first, int32_t last) {
  FireListChanged(ListModelUpdateEvent::kInserted, first, last);
}

void NimUIListModel::FireIntervalRemoved(int32_t first, int32_t last) {
  FireListChanged(ListModelUpdateEvent::kRemoved, first, last);
}

void NimUIListModel::FireContentsChanged(int32_t first, int32_t last) {
  FireListChanged(ListModelUpdateEvent::kChanged, first, last);
}

// A change of row 4 alone goes out with first and last both 4.
void NimUIListModel::FireListChanged(int32_t kind, int32_t first, int32_t last) {
  ListModelUpdateEvent event(kind, first, last);
  ListModelUpdateParameter parameter(&event);
  BroadcastMessage(kListChanged, &parameter);
}
