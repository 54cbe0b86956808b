/*
 * Holds the one installed factory in a function-local static, which is constructed on first use
 * and owns the factory.
 */
#include "gui/theme/NimUIThemeImpFactory.h"

#include <stdexcept>

namespace {
std::unique_ptr<NimUIThemeImpFactory>& InstalledFactory() {
  static std::unique_ptr<NimUIThemeImpFactory> factory;
  return factory;
}
}  // namespace

NimUIThemeImpFactory* NimUIThemeImpFactory::Get() {
  NimUIThemeImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUIThemeImpFactory: no user-interface back end is installed");
  return factory;
}

void NimUIThemeImpFactory::Install(std::unique_ptr<NimUIThemeImpFactory> factory) {
  // Installing deletes the previous factory, so pointers obtained earlier from Get dangle.
  InstalledFactory() = std::move(factory);
}
