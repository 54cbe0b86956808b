/*
 * Makes the GTK clipboard and drag objects for the framework and passes registered MIME types on
 * to the custom convertor. Install and Uninstall both drop the clipboard front before they swap
 * the factory.
 */
#include "gui/gtk/transfer/PGtkTransferImpFactory.h"

#include <memory>

#include "gui/dragdrop/NimUIClipboard.h"
#include "gui/gtk/transfer/PGtkClipboardImp.h"
#include "gui/gtk/transfer/PGtkCustomMimeConvertor.h"
#include "gui/gtk/transfer/PGtkDragSourceImp.h"
#include "gui/gtk/transfer/PGtkMimeConvertorManager.h"

NimUIDragSourceImp* PGtkTransferImpFactory::CreateDragSourceImp(NimUIDragSource*, NimUIPane* pane) {
  return new PGtkDragSourceImp(pane);
}

NimUIClipboardImp* PGtkTransferImpFactory::CreateClipboardImp(NimUIClipboard*) { return new PGtkClipboardImp(); }

void PGtkTransferImpFactory::RegisterMimeType(const std::string& mimeType) {
  PGtkCustomMimeConvertor* custom = PGtkMimeConvertorManager::Instance()->GetCustomConvertor();
  if (custom != nullptr) custom->RegisterMimeType(mimeType);
}

namespace PGtkTransfer {
void Install() {
  // The front goes first, so that none keeps an implementation made by the factory being replaced.
  NimUIClipboard::Reset();
  NimUITransferImpFactory::Install(std::make_unique<PGtkTransferImpFactory>());
}

void Uninstall() {
  NimUIClipboard::Reset();
  NimUITransferImpFactory::Install(nullptr);
}
}  // namespace PGtkTransfer
