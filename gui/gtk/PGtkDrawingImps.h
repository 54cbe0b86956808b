#pragma once

#include "gui/drawing/NimUIDrawingImp.h"
#include "gui/drawing/NimUIDrawingImpFactory.h"
#include "gui/gtk/PGtkDrawingBaseImp.h"

class NimUIPane;

// Painting a pane: only while GTK paints the pane's widget (its draw handler runs the pane's
// Draw) does the drawing reach the screen, through the paint's own off-screen buffer; the area
// being painted is first filled with the pane's theme background. Outside of a paint the drawing
// goes nowhere, as a paint begun without anything to repaint would.
class PGtkPaneDrawingImp : public PGtkDrawingBaseImp, public NimUIDrawingImp {
 public:
  explicit PGtkPaneDrawingImp(NimUIPane* pane);
  ~PGtkPaneDrawingImp() override;

  void Begin() override;
  void End() override;

 private:
  NimUIPane* mPane;
  cairo_surface_t* mScratch;
  cairo_t* mScratchContext;
};

// Painting into an image: the image's pixels are drawn into a surface at Begin and written back
// in the image's own pixel format at End.
class PGtkImageDrawingImp : public PGtkDrawingBaseImp {
 public:
  explicit PGtkImageDrawingImp(NimUIDrawingImage* image);
  ~PGtkImageDrawingImp() override;

  void Begin() override;
  void End() override;

 private:
  void Release();

  NimUIDrawingImage* mImage;
  cairo_surface_t* mSurface;
  cairo_t* mContext;
};

class PGtkDrawingImpFactory : public NimUIDrawingImpFactory {
 public:
  NimUIDrawingBaseImp* CreatePaneDrawingImp(NimUIDrawing* drawing, NimUIPane* pane) override;
  NimUIDrawingBaseImp* CreateImageDrawingImp(NimUIDrawingOnImage* drawing, NimUIDrawingImage* image) override;
  // The icon theme's "dialog-error", "dialog-warning" and "dialog-information" at 32 pixels.
  NimUIDrawingImage* CreateStandardIconImage(int32_t kind) override;
  // The default window icon when the program set one, else the theme's executable icon.
  NimUIDrawingImage* CreateApplicationIconImage() override;

  // A new image of a pixbuf's pixels (straight alpha), null for none.
  static NimUIDrawingImage* ImageFromPixbuf(GdkPixbuf* pixbuf);
};
