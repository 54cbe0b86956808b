/*
 * Builds the about box and turns its two buttons into one boolean. The constructor makes the panes
 * first, since their minimum sizes decide whether the picture gets a place and how large the
 * window becomes. Button presses then arrive in ListenToMessage, which stores the result and asks
 * the window to close; GabAboutDialog::ShowAbout reads it after the modal loop.
 */
#include "monitor/widgets/GabAboutDialogImp.h"

#include "base/string/GString.h"
#include "base/system/GVersionInfo.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/screen/NimUIScreens.h"
#include "monitor/widgets/GabAboutTabs.h"
#include "monitor/widgets/GauLabeledImage.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kOKText = 11;
constexpr int32_t kTitle = 2516;
constexpr int32_t kQuitText = 2517;
constexpr int32_t kGap = 5;

std::u16string ProductName() {
  GString product;
  if (GVersionInfo* info = GVersionInfo::Get()) info->GetApplicationName(product);
  return GStringToWString(product);
}

// Replaces one occurrence at most: "About %1" with "Abc" gives "About Abc". A text without the
// placeholder comes back unchanged.
std::u16string ReplaceFirst(std::u16string text, const std::u16string& placeholder, const std::u16string& value) {
  const size_t at = text.find(placeholder);
  if (at != std::u16string::npos) text.replace(at, placeholder.size(), value);
  return text;
}
}  // namespace

GabAboutDialogImp::GabAboutDialogImp()
    : GauWindow(kAttributes, kWindowID),
      mPicture(nullptr),
      mTabs(nullptr),
      mOKButton(nullptr),
      mQuitButton(nullptr),
      mResult(true) {
  SetTitle(ReplaceFirst(GauLocalizedString(kTitle), u"%1", ProductName()));
  NimUIPane* root = GetRootPane();
  mPicture = new GauLabeledImage(root, 0, "Picture", "About");
  mTabs = new GabAboutTabs(root);
  mTabs->SelectTab(GabAboutTabs::kAboutPage);
  mOKButton = new NimUIPaneButton(root, kOKButtonID, GauLocalizedString(kOKText));
  mQuitButton = new NimUIPaneButton(root, kQuitButtonID, GauLocalizedString(kQuitText));
  mOKButton->SetDefault(true);
  SetDefaultButton(kOKButtonID);

  auto* buttons = new NimUIBoxLayout(0, 0, kGap);
  buttons->AddPane(mQuitButton, 0, 0, 1);
  buttons->AddLayout(new NimUIAreaLayout(0, 0), 1);
  buttons->AddPane(mOKButton, 0, 0, 1);
  auto* right = new NimUIBoxLayout(1, 0, kGap);
  right->AddPane(mTabs, 1, 0, 0);
  right->AddLayout(buttons, 0);
  // The picture only decorates: where the work area is too narrow for it beside the tabs (a
  // small screen at twice the scale) it is left out, so that the tabs and the buttons show whole.
  int32_t rightWidth = 0;
  int32_t rightHeight = 0;
  right->GetMinimumSize(&rightWidth, &rightHeight);
  int32_t pictureWidth = 0;
  int32_t pictureHeight = 0;
  mPicture->GetMinimumSize(&pictureWidth, &pictureHeight);
  const NimUIRect area = NimUIScreens::GetWorkArea(-3);
  // 3 * kGap stands for the two outer margins and the gap between the picture and the tabs. With a
  // picture 300 wide and tabs 400 wide, 715 are needed, so a work area of 700 drops the picture. A
  // work area without a width cannot be compared, and the picture stays.
  const bool picture = area.Width() <= 0 || pictureWidth + rightWidth + 3 * kGap <= area.Width();
  auto* whole = new NimUIBoxLayout(0, kGap, kGap);
  // A picture left out stays a hidden child of the root pane, so mPicture remains set.
  if (picture)
    whole->AddPane(mPicture, 0, 0, 1);
  else
    mPicture->Hide();
  whole->AddLayout(right, 1);
  root->SetLayout(whole);

  int32_t width = 0;
  int32_t height = 0;
  root->GetMinimumSize(&width, &height);
  // A shown picture sets the height in place of the layout's minimum: one 300 high gives 310 after
  // the next line.
  if (picture && pictureHeight > 0) height = pictureHeight;
  height += 10;
  SetSizeLimits(width, height, 0, 0);
  SetContentSize(width, height);

  mOKButton->AddListener(this);
  mQuitButton->AddListener(this);
  Select();
  CenterOn(nullptr);
}

bool GabAboutDialogImp::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                        NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (message == NimSys::FourCharCode("phit") && pane != nullptr && (pane == mOKButton || pane == mQuitButton)) {
    // Stored before the close is attempted, so the answer is in place when the window goes. Quit
    // leaves it at true.
    if (pane == mOKButton) mResult = false;
    AttemptClose();
    return true;
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}
