/*
 * Sizes and shows a dialog whose controls and layout are already in place; the layout must be set
 * beforehand, because the minimum size is measured here.
 */
#include "monitor/config/GQXMUDialogFrame.h"

#include <cstdint>

#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"

void GQXMUFitAndCenterDialog(NimUIWindow* dialog, const NimUIWindow* parent) {
  NimUIPane* root = dialog->GetRootPane();
  int32_t width = 0;
  int32_t height = 0;
  root->GetMinimumSize(&width, &height);
  dialog->SetSizeLimits(width, height, 0, 0);
  dialog->SetContentSize(width, height);
  root->Layout();
  dialog->Select();
  dialog->CenterOn(parent);
}
