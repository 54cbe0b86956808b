#pragma once

#include "gui/image/NimUIImageImpFactory.h"

// The image buttons of the GTK back end.
class PGtkImageImpFactory : public NimUIImageImpFactory {
 public:
  NimUIPaneImp* CreateImageButtonImp(NimUIPane* pane) override;
};
