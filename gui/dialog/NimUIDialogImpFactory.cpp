/*
 * Keeps the program's one installed back end; Install deletes the one it replaces, so a pointer
 * from an earlier Get must not be kept across it.
 */
#include "gui/dialog/NimUIDialogImpFactory.h"

#include <stdexcept>

namespace {
std::unique_ptr<NimUIDialogImpFactory>& InstalledFactory() {
  // Built at first use, so static initializers elsewhere can already install into it.
  static std::unique_ptr<NimUIDialogImpFactory> factory;
  return factory;
}
}  // namespace

NimUIDialogImpFactory* NimUIDialogImpFactory::Get() {
  NimUIDialogImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUIDialogImpFactory: no user-interface back end is installed");
  return factory;
}

void NimUIDialogImpFactory::Install(std::unique_ptr<NimUIDialogImpFactory> factory) {
  InstalledFactory() = std::move(factory);
}
