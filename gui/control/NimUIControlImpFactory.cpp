/*
 * Holds the process's one control factory; a back end must be installed before the first control
 * is constructed.
 */
#include "gui/control/NimUIControlImpFactory.h"

#include <stdexcept>

namespace {
std::unique_ptr<NimUIControlImpFactory>& InstalledFactory() {
  static std::unique_ptr<NimUIControlImpFactory> factory;
  return factory;
}
}  // namespace

NimUIControlImpFactory* NimUIControlImpFactory::Get() {
  NimUIControlImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUIControlImpFactory: no user-interface back end is installed");
  return factory;
}

void NimUIControlImpFactory::Install(std::unique_ptr<NimUIControlImpFactory> factory) {
  // The assignment destroys the previous factory, so pointers obtained from Get earlier become
  // invalid.
  InstalledFactory() = std::move(factory);
}
