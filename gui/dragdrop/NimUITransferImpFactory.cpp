/*
 * Holds the one installed factory, which Get lends out and Install replaces.
 */
#include "gui/dragdrop/NimUITransferImpFactory.h"

#include <stdexcept>

namespace {
// Being local to the function, the pointer is initialized on first use, whatever order other
// static objects are set up in.
std::unique_ptr<NimUITransferImpFactory>& InstalledFactory() {
  static std::unique_ptr<NimUITransferImpFactory> factory;
  return factory;
}
}  // namespace

NimUITransferImpFactory* NimUITransferImpFactory::Get() {
  NimUITransferImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUITransferImpFactory: no user-interface back end is installed");
  return factory;
}

void NimUITransferImpFactory::Install(std::unique_ptr<NimUITransferImpFactory> factory) {
  // The factory installed before is destroyed here, so pointers that Get returned earlier become
  // invalid.
  InstalledFactory() = std::move(factory);
}

void NimUIRegisterMimeType(const std::string& mimeType) { NimUITransferImpFactory::Get()->RegisterMimeType(mimeType); }
