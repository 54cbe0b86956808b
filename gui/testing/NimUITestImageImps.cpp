/*
 * Puts the test image factory in and takes it out, each time resetting the press-and-hold timer
 * and the resource manager before the factory changes.
 */
#include "gui/testing/NimUITestImageImps.h"

#include <memory>

#include "gui/image/NimUIClickAndHoldTimer.h"
#include "gui/resource/NimUIResourceManager.h"

namespace NimUITestImages {
void Install() {
  NimUIClickAndHoldTimer::Reset();
  NimUIResourceManager::Reset();
  NimUIImageImpFactory::Install(std::make_unique<NimUITestImageImpFactory>());
}

void Uninstall() {
  NimUIClickAndHoldTimer::Reset();
  NimUIResourceManager::Reset();
  NimUIImageImpFactory::Install(nullptr);
}
}  // namespace NimUITestImages
