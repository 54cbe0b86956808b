#pragma once

#include "gui/dragdrop/NimUITransferImpFactory.h"

// Data transfer of the GTK back end: drags with GTK's drag and drop, the desktop clipboard, and
// MIME types registered with the custom convertor.
class PGtkTransferImpFactory : public NimUITransferImpFactory {
 public:
  NimUIDragSourceImp* CreateDragSourceImp(NimUIDragSource* source, NimUIPane* pane) override;
  NimUIClipboardImp* CreateClipboardImp(NimUIClipboard* clipboard) override;
  void RegisterMimeType(const std::string& mimeType) override;
};

namespace PGtkTransfer {
// Installs the factory, with a clipboard front made anew for it.
void Install();
void Uninstall();
}  // namespace PGtkTransfer
