/*
 * Finds the list model beside this mixin by a cast across the object and broadcasts through it;
 * nested calls are not counted here, so each one sends its message.
 */
#include "gui/model/NimUIMutableListModel.h"

#include "gui/model/NimUIListModel.h"

void NimUIMutableListModel::BeginUpdate() {
  if (auto* list = dynamic_cast<NimUIListModel*>(this)) list->BroadcastMessage(NimUIModel::kBeginUpdate, nullptr);
}

void NimUIMutableListModel::EndUpdate() {
  if (auto* list = dynamic_cast<NimUIListModel*>(this)) list->BroadcastMessage(NimUIModel::kEndUpdate, nullptr);
}
