#include "monitor/config/GQXMUModalWindow.h"

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIApplicationModalLoop.h"

GQXMUModalWindow::GQXMUModalWindow(uint32_t attributes, uint32_t windowID) : GauWindow(attributes, windowID) {
  // The close box must not delete a window that its caller's stack owns.
  SetHideOnClose(true);
}

GQXMUModalWindow::~GQXMUModalWindow() = default;

void GQXMUModalWindow::RunModal() {
  NimUIApplication* application = NimUIApplication::Get();
  FitToRootPane();
  CenterOn(nullptr);
  // Beginning the modal state shows the window, and showing runs its loop.
  if (application != nullptr) {
    application->BeginModal(this);
    // A quit ends the loop before the window closed: its modal state must not outlive it.
    if (GetBlockedObject() == application) application->EndModal(this);
  } else {
    Show();
  }
}

void GQXMUModalWindow::Close() {
  // The framework's close lifts the modal state and ends the loop that runs for the window.
  mClosing = true;
  QueryClose();
  mClosing = false;
  Hide();
}

bool GQXMUModalWindow::QueryClose() {
  if (!mClosing && !AllowClose()) return false;
  return GauWindow::QueryClose();
}

void GQXMUModalWindow::DidShow() {
  GauWindow::DidShow();
  if (mModalLoop == nullptr) mModalLoop = std::make_unique<NimUIApplicationModalLoop>(this);
  if (!mModalLoop->IsRunning()) mModalLoop->Run();
}
