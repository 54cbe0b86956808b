#pragma once

#include <cstdint>

class NimUIDrawingImage;

// A platform cursor.
class NimUICursorImp {
 public:
  virtual ~NimUICursorImp() = default;
  // A cursor from an image with its hot spot; a cursor made before by this object goes first.
  virtual void CreateFromImage(NimUIDrawingImage* image, int32_t hotSpotV, int32_t hotSpotH) = 0;
  // The standard cursor of a number: 5 text I-beam, 6 cross, 8 to 10 hand, 11 wait, 12 and 13
  // sizing west-east and north-south, any other number the arrow.
  virtual void LoadStandard(int32_t number) = 0;
  // Makes this cursor the current one.
  virtual void Apply() = 0;
};
