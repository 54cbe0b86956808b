/*
 * Creates the alerts and starts them in one of two ways. GauShowAlert leaves the alert without a
 * listener, so showing it blocks in the alert's own loop, and then reads the answer and deletes
 * the alert. GauPostAlert sets a listener first, which turns that loop off, and leaves the alert
 * open when it returns. GauPostMessage is a posted alert with fixed choices.
 */
#include "monitor/widgets/GauAlerts.h"

#include "gui/core/NimUIApplication.h"
#include "monitor/widgets/GauAlertWindow.h"

namespace {
constexpr uint32_t kAlertOverApplication = 0x308;
constexpr uint32_t kAlertOverWindow = 0x307;
}  // namespace

int32_t GauShowAlert(const std::u16string& title, const std::u16string& message, int32_t iconKind,
                     const std::u16string& yesText, const std::u16string& noText,
                     const std::u16string& alternativeText, const std::u16string& cancelText) {
  NimUIApplication* application = NimUIApplication::Get();
  auto* alert = new GauAlertWindow(kAlertOverApplication, title, message, iconKind, yesText, noText, alternativeText,
                                   cancelText, std::string(), std::string());
  alert->Select();
  // The texts are set by now, so the window can be fitted to them; centering follows because it
  // needs the final size.
  alert->FitToRootPane();
  alert->CenterOn(nullptr);
  // The answer is read after the loop: closing must keep the window.
  alert->SetHideOnClose(true);
  // Showing the alert runs its loop until the user answers.
  if (application != nullptr) application->BeginModal(alert);
  // A quit ends the loop before the alert closed: its modal state must not outlive it.
  if (application != nullptr && alert->GetBlockedObject() == application) application->EndModal(alert);
  // The answer lives in the window, so it is copied out before the window is deleted. No listener
  // was set, so the deletion reports to nobody.
  const int32_t answer = alert->GetMappedAnswer();
  delete alert;
  return answer;
}

void GauPostAlert(const std::u16string& title, const std::u16string& message, int32_t iconKind,
                  const std::u16string& yesText, const std::u16string& noText, const std::u16string& alternativeText,
                  const std::u16string& cancelText, GauAlertListener* listener, int32_t reference,
                  NimUIModalizableObject* owner) {
  NimUIApplication* application = NimUIApplication::Get();
  // Without an owner the application is blocked. Naming the application explicitly gives the same
  // attributes, while a window as owner gets the other set.
  if (owner == nullptr) owner = application;
  const uint32_t attributes = owner == application ? kAlertOverApplication : kAlertOverWindow;
  auto* alert = new GauAlertWindow(attributes, title, message, iconKind, yesText, noText, alternativeText, cancelText,
                                   std::string(), std::string());
  // The reference is stored in the alert itself, since ReportTo reads it from there when the alert
  // closes.
  alert->SetModalParameter(reference);
  // This must come before BeginModal. It ends the waiting, even for a null listener; otherwise
  // showing the alert would run its loop and this call would block.
  alert->SetListener(listener);
  alert->Select();
  alert->FitToRootPane();
  alert->CenterOn(nullptr);
  if (owner != nullptr) owner->BeginModal(alert);
}

void GauPostMessage(const std::u16string& title, const std::u16string& message, GauAlertListener* listener,
                    int32_t reference, NimUIModalizableObject* owner) {
  // The empty yes text becomes the default "OK" caption, and the other empty texts create no
  // buttons.
  GauPostAlert(title, message, GauAlertWindow::kIconImage, std::u16string(), std::u16string(), std::u16string(),
               std::u16string(), listener, reference, owner);
}
