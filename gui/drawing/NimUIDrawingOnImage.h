#pragma once

#include <cstdint>

#include "gui/drawing/NimUIDrawingBase.h"

class NimUIDrawingImage;

// Paints into an image (the picture of dragged rows, for instance). Mode 0 puts the origin at the
// bottom-left with y upwards; every other mode draws in pixels from the top-left, y downwards.
class NimUIDrawingOnImage : public NimUIDrawingBase {
 public:
  NimUIDrawingOnImage(NimUIDrawingImage* image, int32_t mode);

  NimUIDrawingImage* GetImage() const { return mImage; }

 private:
  static NimUITransform BaseFor(NimUIDrawingImage* image, int32_t mode);

  NimUIDrawingImage* mImage;
};
