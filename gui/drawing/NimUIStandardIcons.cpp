/*
 * Passes icon requests to the installed back end; without one, the factory lookup throws.
 */
#include "gui/drawing/NimUIStandardIcons.h"

#include "gui/drawing/NimUIDrawingImpFactory.h"

NimUIDrawingImage* GetStandardIconImage(int32_t kind) {
  // Other kinds end here, before a factory is needed.
  if (kind < kNimUIIconError || kind > kNimUIIconInformation) return nullptr;
  return NimUIDrawingImpFactory::Get()->CreateStandardIconImage(kind);
}

NimUIDrawingImage* GetApplicationIconImage() { return NimUIDrawingImpFactory::Get()->CreateApplicationIconImage(); }
