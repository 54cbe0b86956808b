/*
 * Sends the two update messages through a run-time cross-cast, because the mix-in has no
 * broadcaster of its own.
 */
#include "gui/model/NimUIMutableTreeModel.h"

#include "gui/model/NimUITreeModel.h"

void NimUIMutableTreeModel::BeginUpdate() {
  if (auto* tree = dynamic_cast<NimUITreeModel*>(this)) tree->BroadcastMessage(NimUIModel::kBeginUpdate, nullptr);
}

void NimUIMutableTreeModel::EndUpdate() {
  if (auto* tree = dynamic_cast<NimUITreeModel*>(this)) tree->BroadcastMessage(NimUIModel::kEndUpdate, nullptr);
}
