/*
 * Keeps the one installed factory, empty until Install, and lends it out through Get without
 * giving up ownership.
 */
#include "gui/drawing/NimUIDrawingImpFactory.h"

#include <stdexcept>

namespace {
std::unique_ptr<NimUIDrawingImpFactory>& InstalledFactory() {
  static std::unique_ptr<NimUIDrawingImpFactory> factory;
  return factory;
}
}  // namespace

NimUIDrawingImpFactory* NimUIDrawingImpFactory::Get() {
  NimUIDrawingImpFactory* factory = InstalledFactory().get();
  if (factory == nullptr) throw std::logic_error("NimUIDrawingImpFactory: no user-interface back end is installed");
  return factory;
}

void NimUIDrawingImpFactory::Install(std::unique_ptr<NimUIDrawingImpFactory> factory) {
  // The factory installed before is destroyed here, which ends pointers from earlier Get calls.
  InstalledFactory() = std::move(factory);
}
