/*
 * Holds one process-wide factory in a function-local static, which Install replaces and Get lends
 * out without giving up ownership.
 */
#include "gui/image/NimUIImageImpFactory.h"

#include <stdexcept>

namespace {
std::unique_ptr<NimUIImageImpFactory>& InstalledFactory() {
  // Built on first use, so a call during static initialisation works too.
  static std::unique_ptr<NimUIImageImpFactory> factory;
  return factory;
}
}  // namespace

NimUIImageImpFactory* NimUIImageImpFactory::Get() {
  NimUIImageImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUIImageImpFactory: no user-interface back end is installed");
  return factory;
}

void NimUIImageImpFactory::Install(std::unique_ptr<NimUIImageImpFactory> factory) {
  InstalledFactory() = std::move(factory);
}
