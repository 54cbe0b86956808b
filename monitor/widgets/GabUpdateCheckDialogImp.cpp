/*
 * Builds the window for the answer of an update check and records which button closed it. The
 * constructor creates the panes, fills the reminder popup only if it is offered, lays everything
 * out and then sizes the window to fit. After that the window only reacts to button hits: each
 * sets the declined flag and asks the window to close. The caller must keep the window alive after
 * closing, because the answer and the popup's selection are read from it then.
 */
#include "monitor/widgets/GabUpdateCheckDialogImp.h"

#include "base/string/GString.h"
#include "base/system/GVersionInfo.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/drawing/NimUIStandardIcons.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kYesText = 15;
constexpr int32_t kNoText = 16;
constexpr int32_t kTitle = 2501002;
constexpr int32_t kFirstReminder = 2500150;
constexpr int32_t kStopCheckingText = 2501001;
constexpr int32_t kWarningIcon = 1;
constexpr int32_t kGap = 5;

// The popup's item for a reminder interval: launch, daily and monthly have their own; weekly,
// once and never show as weekly.
int32_t ReminderItem(int32_t notifyInterval) {
  // The result stays within 0 to 3, so the popup never opens with "Stop checking" (item 4)
  // selected. An interval of 2, or an unknown one such as 7, gives item 2.
  switch (notifyInterval) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 3:
      return 3;
    default:
      return 2;
  }
}
}  // namespace

GabUpdateCheckDialogImp::GabUpdateCheckDialogImp(bool upToDate, const std::u16string& headline,
                                                 const std::u16string& detail, bool manual, int32_t notifyInterval)
    : GauWindow(kAttributes, kWindowID),
      mUpToDate(upToDate),
      mManual(manual),
      mDeclined(false),
      mHeadline(nullptr),
      mDetail(nullptr),
      mImage(nullptr),
      mPopup(nullptr),
      mAnswers(nullptr) {
  GString product;
  if (GVersionInfo* info = GVersionInfo::Get()) info->GetApplicationName(product);
  // The title is a pattern with the product's name at "%1"; a text without the placeholder is used
  // unchanged.
  std::u16string title = GauLocalizedString(kTitle);
  const size_t at = title.find(u"%1");
  if (at != std::u16string::npos) title.replace(at, 2, GStringToWString(product));
  SetTitle(title);

  NimUIPane* root = GetRootPane();
  mAnswers = new NimUIPaneYesNo(root, 0);
  mAnswers->SetYesText(GauLocalizedString(kYesText));
  mAnswers->SetNoText(GauLocalizedString(kNoText));
  NimUIPaneButton* yes = mAnswers->GetYesButton();
  NimUIPaneButton* no = mAnswers->GetNoButton();
  yes->SetDefault(true);
  no->SetCancel(true);
  SetDefaultButton(yes->GetPaneID());
  SetCancelButton(no->GetPaneID());

  mHeadline = new NimUIPaneStaticText(root, 0, headline, 0);
  mHeadline->SetWordWrap(true);
  mDetail = new NimUIPaneStaticText(root, 0, detail, 0);
  mDetail->SetWordWrap(true);
  mImage = new NimUIPaneImage(root, 0);
  mPopup = new NimUIPanePopup(root, 0);
  if (mUpToDate) {
    mImage->SetImageByName("Oke", "AL");
  } else {
    mImage->SetImage(GetStandardIconImage(kWarningIcon), true);
  }
  // The choice is filled whenever it is offered; a hidden popup is never read.
  if (OffersReminders()) {
    // The order of the items is their meaning: strings 2500150 to 2500153 become items 0 to 3, and
    // the text added after them becomes item 4, which must stay equal to kStopChecking. An item
    // inserted here would shift the values that are stored as the interval.
    for (int32_t id = kFirstReminder; id < kFirstReminder + 4; ++id) mPopup->AppendItem(GauLocalizedString(id), 0);
    mPopup->AppendItem(GauLocalizedString(kStopCheckingText), 0);
    mPopup->SetSelectedIndex(ReminderItem(notifyInterval));
  } else {
    mPopup->Hide();
  }

  // The picture and the headline share a nested layout at the head of the column. The popup joins
  // the column only when it is offered.
  auto* top = new NimUIBoxLayout(0, 0, kGap);
  top->AddPane(mImage, 0, 0, 1);
  top->AddPane(mHeadline, 1, 0, 1);
  auto* column = new NimUIBoxLayout(1, kGap, kGap);
  column->AddLayout(top, 0);
  column->AddPane(mDetail, 1, 0, 0);
  if (OffersReminders()) column->AddPane(mPopup, 0, 0, 0);
  column->AddPane(mAnswers, 0, 0, 0);
  root->SetLayout(column);

  // The size can be asked only now that the root has its layout. The minimum serves both as the
  // lower size limit and as the opening size, and centering comes last because it depends on that
  // size.
  int32_t width = 0;
  int32_t height = 0;
  root->GetMinimumSize(&width, &height);
  SetSizeLimits(width, height, 0, 0);
  SetContentSize(width, height);
  Select();
  CenterOn(nullptr);
  // These registrations come after the popup has its first selection, so they bring the window no
  // messages from its own setup.
  yes->AddListener(this);
  no->AddListener(this);
  mPopup->AddListener(this);
}

// Both flags are fixed in the constructor, so filling the popup there and reading it after the
// window closes rest on the same condition.
bool GabUpdateCheckDialogImp::OffersReminders() const { return !mUpToDate && !mManual; }

bool GabUpdateCheckDialogImp::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                              NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (message == NimSys::FourCharCode("phit") && pane != nullptr) {
    if (pane == mAnswers->GetNoButton()) {
      // The flag is set before the close is attempted, so whatever runs during the close already
      // sees the final answer.
      mDeclined = true;
      AttemptClose();
      return true;
    }
    if (pane == mAnswers->GetYesButton()) {
      mDeclined = false;
      AttemptClose();
      return true;
    }
  }
  // Messages of the popup end here: its selection is read once, after the window has closed, so a
  // change needs no action now.
  if (pane == mPopup) return true;
  return GauWindow::ListenToMessage(sender, message, parameter);
}
