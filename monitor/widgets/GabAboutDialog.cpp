/*
 * Keeps the about box window alive for one modal run, so that the answer can be read before the
 * window is deleted on return.
 */
#include "monitor/widgets/GabAboutDialog.h"

#include <memory>

#include "gui/core/NimUIApplicationModalLoop.h"
#include "monitor/widgets/GabAboutDialogImp.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kOKText = 11;
constexpr int32_t kErrorIcon = 1;
}  // namespace

bool GabAboutDialog::ShowAbout() {
  auto window = std::make_unique<GabAboutDialogImp>();
  // The answer is read after the loop: closing must keep the window.
  window->SetHideOnClose(true);
  NimUIApplicationModalLoop::RunModal(window.get());
  // The window's result starts as true and OK alone sets it to false, hence the negation.
  return !window->GetResult();
}

void GabAboutDialog::ShowMessage(const std::u16string& title, const std::u16string& message) {
  GauShowAlert(title, message, kErrorIcon, GauLocalizedString(kOKText), std::u16string(), std::u16string(),
               std::u16string());
}
