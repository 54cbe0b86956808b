#pragma once

#include <cstdint>

class NimUIDrawingImage;

// The pixel work of image buttons: state images made from one picture by laying it over a
// background or an indicator over it, and disabled images made by halving alpha. Results are new
// images (owned by the caller) in straight A, R, G, B; inputs may be in any pixel format.
namespace NimUIImageComposer {
// The image over the background stretched to the image's size: with k = (background width - 1) /
// 2, the first k columns come from the background's first k, the last k from its last k and every
// column between from column k (rows likewise), so that a background of odd size keeps its
// corners and edges. Null when either has no pixels.
NimUIDrawingImage* ComposeOver(const NimUIDrawingImage* image, const NimUIDrawingImage* background);
// A copy of the image with the indicator laid over it, its top-left at (top, left) and clipped to
// the image. Null when the image has no pixels.
NimUIDrawingImage* ComposeIndicator(const NimUIDrawingImage* image, const NimUIDrawingImage* indicator, int32_t top,
                                    int32_t left);
// A copy with every alpha value halved (shifted right by one) and the colours kept.
NimUIDrawingImage* HalveAlpha(const NimUIDrawingImage* image);
// One pixel (alpha a, colour c) over another (alpha b, colour d): alpha a + b - floor(a b / 255),
// each colour (c a + d (r - a)) / r, 0 where the result is fully transparent.
void Over(const uint8_t* top, const uint8_t* bottom, uint8_t* result);
}  // namespace NimUIImageComposer
