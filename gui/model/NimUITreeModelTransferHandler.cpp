/*
 * Answers for a handler that takes part in no drag: both permission checks refuse, no data is
 * created and an import changes nothing.
 */
#include "gui/model/NimUITreeModelTransferHandler.h"

#include "gui/dragdrop/NimUIDragActions.h"

bool NimUITreeModelTransferHandler::CanExport(NimUITreeModel*, const NimUITreeSelection*) { return false; }

NimUIMimeDataMap* NimUITreeModelTransferHandler::CreateTransferData(NimUITreeModel*, const NimUITreeSelection*) {
  return nullptr;
}

// Copy is answered although CanExport refuses, so a subclass that enables export keeps copy unless
// it overrides this too.
int32_t NimUITreeModelTransferHandler::GetSourceActions() { return kNimUIDragActionCopy; }

bool NimUITreeModelTransferHandler::CanImport(NimUITreeModel*, const NimUIMimeDataMap*, const NimUITreePath&, int32_t) {
  return false;
}

void NimUITreeModelTransferHandler::ImportData(NimUITreeModel*, const NimUIMimeDataMap*, const NimUITreePath&, int32_t,
                                               int32_t) {}

int32_t NimUITreeModelTransferHandler::GetImportAction(const NimUIMimeDataMap*) { return kNimUIDragActionCopy; }
