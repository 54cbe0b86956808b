/*
 * Passes the subclass's imp on and stores the modal parameter.
 */
#include "gui/dialog/NimUIModalWindow.h"

NimUIModalWindow::NimUIModalWindow(int32_t modalParameter, NimUIWindowImp* imp) : NimUIWindow(imp) {
  SetModalParameter(modalParameter);
}
