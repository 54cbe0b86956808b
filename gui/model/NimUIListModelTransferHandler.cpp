/*
 * Gives the answers of a list that takes no part in drag and drop. The arguments are ignored
 * throughout, so a subclass overrides the questions and the matching data methods together.
 */
#include "gui/model/NimUIListModelTransferHandler.h"

#include "gui/dragdrop/NimUIDragActions.h"

bool NimUIListModelTransferHandler::CanExport(NimUIListModel*, const NimUIListSelection*) { return false; }

NimUIMimeDataMap* NimUIListModelTransferHandler::CreateTransferData(NimUIListModel*, const NimUIListSelection*) {
  return nullptr;
}

int32_t NimUIListModelTransferHandler::GetSourceActions() { return kNimUIDragActionCopy; }

bool NimUIListModelTransferHandler::CanImport(NimUIListModel*, const NimUIMimeDataMap*, int32_t) { return false; }

// Leaves the list unchanged, even when a caller did not ask CanImport first.
void NimUIListModelTransferHandler::ImportData(NimUIListModel*, const NimUIMimeDataMap*, int32_t, int32_t) {}

int32_t NimUIListModelTransferHandler::GetImportAction(const NimUIMimeDataMap*) { return kNimUIDragActionCopy; }
