/*
 * Keeps the one installed factory of platform menu objects: Get lends it out and throws while
 * there is none, and Install takes ownership of a new one, deleting the one before.
 */
#include "gui/menu/NimUIMenuImpFactory.h"

#include <stdexcept>

namespace {
std::unique_ptr<NimUIMenuImpFactory>& InstalledFactory() {
  static std::unique_ptr<NimUIMenuImpFactory> factory;
  return factory;
}
}  // namespace

NimUIMenuImpFactory* NimUIMenuImpFactory::Get() {
  NimUIMenuImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUIMenuImpFactory: no user-interface back end is installed");
  return factory;
}

void NimUIMenuImpFactory::Install(std::unique_ptr<NimUIMenuImpFactory> factory) {
  InstalledFactory() = std::move(factory);
}
