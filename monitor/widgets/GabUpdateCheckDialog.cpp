/*
 * Presents the outcome of an update check and turns the user's answer into settings. ShowResult
 * runs the result window in a modal loop and, once the loop has ended, reads the answer and the
 * reminder popup from the closed window. The two intervals belong to the caller and are changed in
 * place. ShowError needs no window class of its own and blocks in a plain alert.
 */
#include "monitor/widgets/GabUpdateCheckDialog.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "base/net/GNetServices.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GVersionInfo.h"
#include "common/update/GLUpdateCheckPrefs.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "monitor/widgets/GabUpdateCheckDialogImp.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kOKText = 11;
constexpr int32_t kTitle = 2501002;
constexpr int32_t kErrorMessage = 2502000;
constexpr int32_t kErrorIcon = 1;
}  // namespace

bool GabUpdateCheckDialog::IsWebLink(const GString& link) {
  const GBuffer bytes = link.ToUTF8();
  // For an empty link the buffer's pointer is not used; the string is built from a literal with
  // length 0.
  std::string text(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length()));
  // Taking the character as unsigned keeps UTF-8 bytes above 127 from reaching tolower as negative
  // values, which would be undefined.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

void GabUpdateCheckDialog::ShowResult(bool upToDate, const GString& headline, const GString& detail,
                                      const GString& link, bool manual, int& notifyInterval, int& updateInterval) {
  auto window = std::make_unique<GabUpdateCheckDialogImp>(upToDate, GStringToWString(headline),
                                                          GStringToWString(detail), manual, notifyInterval);
  // The answers are read after the loop: closing must keep the window.
  window->SetHideOnClose(true);
  NimUIApplicationModalLoop::RunModal(window.get());
  // A file or program the answer names is never opened: the server's text must not decide what
  // runs on this machine.
  if (!window->IsDeclined() && !link.IsEmpty() && IsWebLink(link)) GNetOpenInBrowser(link);
  // The reminder counts whether the answer was Yes, No or a plain close. Choices 0 to 3 are stored
  // as the notification interval, 4 changes only the update interval, and a negative index
  // (nothing selected) changes neither.
  if (window->OffersReminders()) {
    const int32_t choice = window->GetReminderPopup()->GetSelectedIndex();
    if (choice == GabUpdateCheckDialogImp::kStopChecking) {
      updateInterval = GLUpdateCheckPrefs::kManual;
    } else if (choice >= 0) {
      notifyInterval = choice;
    }
  }
}

void GabUpdateCheckDialog::ShowError(const GString& error) {
  GString product;
  if (GVersionInfo* info = GVersionInfo::Get()) info->GetApplicationName(product);
  std::u16string title = GauLocalizedString(kTitle);
  const size_t at = title.find(u"%1");
  // The 2 is the length of "%1". Without version information the product is empty and the
  // placeholder simply disappears.
  if (at != std::u16string::npos) title.replace(at, 2, GStringToWString(product));
  std::u16string message = GauLocalizedString(kErrorMessage);
  if (!error.IsEmpty()) message += u"\n\n" + GStringToWString(error);
  GauShowAlert(title, message, kErrorIcon, GauLocalizedString(kOKText), std::u16string(), std::u16string(),
               std::u16string());
}
