#pragma once

#include <memory>

class NimUIDrawing;
class NimUIDrawingImage;
class NimUIDrawingImp;
class NimUIDrawingOnImage;
class NimUIPane;

// The factory of platform drawing contexts of the installed back end: one that paints a pane
// (double-buffered) and one that paints into an image.
class NimUIDrawingImpFactory {
 public:
  virtual ~NimUIDrawingImpFactory() = default;

  virtual NimUIDrawingImp* CreatePaneDrawingImp(NimUIDrawing* drawing, NimUIPane* pane) = 0;
  virtual NimUIDrawingImp* CreateImageDrawingImp(NimUIDrawingOnImage* drawing, NimUIDrawingImage* image) = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUIDrawingImpFactory* Get();
  static void Install(std::unique_ptr<NimUIDrawingImpFactory> factory);
};
