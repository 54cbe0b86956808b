#pragma once

#include <memory>
#include <string>

class NimUIClipboard;
class NimUIClipboardImp;
class NimUIDragSource;
class NimUIDragSourceImp;
class NimUIPane;

// The factory of the installed back end's data transfer: the platform drag source of a pane, the
// platform clipboard, and the registration of MIME types beyond the file list and UTF-16 text.
class NimUITransferImpFactory {
 public:
  virtual ~NimUITransferImpFactory() = default;

  virtual NimUIDragSourceImp* CreateDragSourceImp(NimUIDragSource* source, NimUIPane* pane) = 0;
  virtual NimUIClipboardImp* CreateClipboardImp(NimUIClipboard* clipboard) = 0;
  // Makes the type one the platform carries in drags and on the clipboard, as its own bytes.
  virtual void RegisterMimeType(const std::string& mimeType) = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUITransferImpFactory* Get();
  static void Install(std::unique_ptr<NimUITransferImpFactory> factory);
};

// Registers a MIME type with the installed back end (NimUITransferImpFactory::RegisterMimeType).
void NimUIRegisterMimeType(const std::string& mimeType);
