#pragma once

#include "gui/control/NimUIPaneDisclosureButtonImp.h"
#include "gui/gtk/PGtkPaneImp.h"

class NimUIDrawingImage;

// The disclosure triangle: a pane box that draws the theme's expander arrow, pointing down while
// disclosed. A left press toggles the state and reports the hit before the ordinary press
// handling, so that listeners read the new state. Its preferred size is that of the "Closed" and
// "Disclosed" images of the "NimUI" group when both exist, else 8 x 8.
class PGtkPaneDisclosureButtonImp : public NimUIPaneDisclosureButtonImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneDisclosureButtonImp(NimUIPane* pane);

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetDisclosed(bool disclosed) override;
  bool IsDisclosed() const override { return mDisclosed; }

  void Paint(const NimUIRect& rect) override;
  void GetBestRect(NimUIRect* rect) const override;

 protected:
  bool OnButtonPress(const GdkEventButton* event, double v, double h) override;

 private:
  bool mDisclosed = false;
  NimUIDrawingImage* mClosedImage;
  NimUIDrawingImage* mDisclosedImage;
};
