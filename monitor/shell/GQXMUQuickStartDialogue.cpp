/*
 * Builds the modal window around the quick-start pane and turns a click on Yes or No into a stored
 * answer and a close. The constructor sets up the pane, the buttons and the size; ListenToMessage
 * then handles the clicks. The answer stays in the pane, where ShowQuickStartDialogue reads it
 * after the modal loop, so the window must outlive its closing.
 */
#include "monitor/shell/GQXMUQuickStartDialogue.h"

#include <algorithm>
#include <string>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/shell/GQXMUQuickStartPane.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kTitle = 41007944;
constexpr int32_t kProductName = 41005000;
constexpr int32_t kGap = 5;
}  // namespace

GQXMUQuickStartDialogue::GQXMUQuickStartDialogue() : GauWindow(kAttributes, kWindowID), mPane(nullptr) {
  std::u16string title = GauLocalizedString(kTitle);
  const size_t at = title.find(u"%1");
  // The two characters of the placeholder are replaced by the product name; a translation without
  // "%1" is shown as it is.
  if (at != std::u16string::npos) title.replace(at, 2, GauLocalizedString(kProductName));
  SetTitle(title);
  NimUIPane* root = GetRootPane();
  mPane = new GQXMUQuickStartPane(root);
  auto* border = new NimUIBorderLayout(kGap, kGap);
  border->SetCenterPane(mPane, 0, 0);
  root->SetLayout(border);

  NimUIPaneButton* yes = mPane->GetAnswers()->GetYesButton();
  NimUIPaneButton* no = mPane->GetAnswers()->GetNoButton();
  yes->SetDefault(true);
  no->SetCancel(true);
  SetDefaultButton(yes->GetPaneID());
  SetCancelButton(no->GetPaneID());
  // Both buttons report to this window; without these calls ListenToMessage would not hear their
  // clicks.
  yes->AddListener(this);
  no->AddListener(this);

  int32_t width = 0;
  int32_t height = 0;
  root->GetMinimumSize(&width, &height);
  // The layout's own minimum wins when translated texts need more room than the fixed minimum, so
  // the pane and its layout must be in place before this measurement.
  width = std::max(width, kMinimumWidth);
  height = std::max(height, kMinimumHeight);
  SetSizeLimits(width, height, 0, 0);
  SetContentSize(width, height);
  Select();
  // Centring comes after the sizing because the centred position depends on the final size.
  CenterOn(nullptr);
}

bool GQXMUQuickStartDialogue::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                              NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (message == NimSys::FourCharCode("phit") && pane != nullptr) {
    if (pane == mPane->GetAnswers()->GetYesButton() || pane == mPane->GetAnswers()->GetNoButton()) {
      // Stored before the close, since closing ends the modal loop and the caller then reads the
      // answer.
      mPane->SetOpenGuide(pane == mPane->GetAnswers()->GetYesButton());
      AttemptClose();
      return true;
    }
  }
  // Other messages, including hits from other panes, go to the base window.
  return GauWindow::ListenToMessage(sender, message, parameter);
}
