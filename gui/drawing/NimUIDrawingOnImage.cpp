/*
 * Sets up a drawing over an image by choosing its base transformation and having the installed
 * back end create the context.
 */
#include "gui/drawing/NimUIDrawingOnImage.h"

#include "gui/drawing/NimUIDrawingBaseImp.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/drawing/NimUIDrawingImpFactory.h"

NimUIDrawingOnImage::NimUIDrawingOnImage(NimUIDrawingImage* image, int32_t mode)
    : NimUIDrawingBase(BaseFor(image, mode), NimUIDrawingImpFactory::Get()->CreateImageDrawingImp(this, image)),
      mImage(image) {}

NimUITransform NimUIDrawingOnImage::BaseFor(NimUIDrawingImage* image, int32_t mode) {
  NimUITransform base;
  if (mode != 0 || image == nullptr) return base;
  // The image rectangle is (0, 0, height, width): ty = top - bottom.
  base.d = -1.0;
  // An image 10 pixels high gets (1, 0, 0, -1, 0, -10).
  base.ty = -static_cast<double>(image->GetHeight());
  return base;
}
