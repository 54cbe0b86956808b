#pragma once

#include <cstdint>
#include <memory>

class NimUIDrawing;
class NimUIDrawingBaseImp;
class NimUIDrawingImage;
class NimUIDrawingOnImage;
class NimUIPane;

// The factory of platform drawing contexts of the installed back end: one that paints a pane
// (double-buffered) and one that paints into an image; it also reads the icons the platform
// provides into images.
class NimUIDrawingImpFactory {
 public:
  virtual ~NimUIDrawingImpFactory() = default;

  virtual NimUIDrawingBaseImp* CreatePaneDrawingImp(NimUIDrawing* drawing, NimUIPane* pane) = 0;
  virtual NimUIDrawingBaseImp* CreateImageDrawingImp(NimUIDrawingOnImage* drawing, NimUIDrawingImage* image) = 0;
  // A new image of a stock icon (0 error, 1 warning, 2 information), or null when it cannot be
  // read.
  virtual NimUIDrawingImage* CreateStandardIconImage(int32_t kind) = 0;
  // A new image of the program's own icon (the platform's default application icon when the
  // program has none), or null.
  virtual NimUIDrawingImage* CreateApplicationIconImage() = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUIDrawingImpFactory* Get();
  static void Install(std::unique_ptr<NimUIDrawingImpFactory> factory);
};
