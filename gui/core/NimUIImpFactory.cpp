/*
 * Holds the one installed back-end factory in a function-local static, which is built on first
 * use.
 */
#include "gui/core/NimUIImpFactory.h"

#include <stdexcept>

namespace {
std::unique_ptr<NimUIImpFactory>& InstalledFactory() {
  static std::unique_ptr<NimUIImpFactory> factory;
  return factory;
}
}  // namespace

NimUIImpFactory* NimUIImpFactory::Get() {
  NimUIImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUIImpFactory: no user-interface back end is installed");
  return factory;
}

// Pointers obtained from an earlier Get dangle once this replaces the factory.
void NimUIImpFactory::Install(std::unique_ptr<NimUIImpFactory> factory) { InstalledFactory() = std::move(factory); }

bool NimUIImpFactory::IsInstalled() { return InstalledFactory() != nullptr; }
