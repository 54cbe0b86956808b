/*
 * Holds the process's installed factory: Install destroys the previous one, and Get returns a
 * pointer that stays owned here.
 */
#include "gui/repeater/NimUIRepeaterImpFactory.h"

#include <stdexcept>

namespace {
std::unique_ptr<NimUIRepeaterImpFactory>& InstalledFactory() {
  // Created on the first call, so it is ready even during static initialisation.
  static std::unique_ptr<NimUIRepeaterImpFactory> factory;
  return factory;
}
}  // namespace

NimUIRepeaterImpFactory* NimUIRepeaterImpFactory::Get() {
  NimUIRepeaterImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUIRepeaterImpFactory: no user-interface back end is installed");
  return factory;
}

void NimUIRepeaterImpFactory::Install(std::unique_ptr<NimUIRepeaterImpFactory> factory) {
  InstalledFactory() = std::move(factory);
}
