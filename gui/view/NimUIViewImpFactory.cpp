/*
 * Holds the one factory slot of the process, which Install fills and Get reads without passing
 * ownership.
 */
#include "gui/view/NimUIViewImpFactory.h"

#include <stdexcept>

namespace {
std::unique_ptr<NimUIViewImpFactory>& InstalledFactory() {
  // Constructed at first use, so code running before main can already install a factory.
  static std::unique_ptr<NimUIViewImpFactory> factory;
  return factory;
}
}  // namespace

NimUIViewImpFactory* NimUIViewImpFactory::Get() {
  NimUIViewImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUIViewImpFactory: no user-interface back end is installed");
  return factory;
}

void NimUIViewImpFactory::Install(std::unique_ptr<NimUIViewImpFactory> factory) {
  InstalledFactory() = std::move(factory);
}
