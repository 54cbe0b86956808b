/*
 * Shows the support report and copies it to the clipboard. The constructor builds the page with an
 * empty report; GabAboutTabs calls Fill when the page is selected, so opening the about box alone
 * does not gather the report. The result is kept in mReport, which feeds both the text pane and
 * the copy button.
 */
#include "monitor/widgets/GabSupportInfoTab.h"

#include "base/support/GSupportInfo.h"
#include "base/system/GClipboard.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
constexpr int32_t kExplanation = 295;
constexpr int32_t kCopyToClipboard = 296;
constexpr int32_t kMargin = 5;
constexpr int32_t kSpacing = 5;
}  // namespace

GabSupportInfoTab::GabSupportInfoTab(NimUIPane* superPane)
    : NimUIPaneContaining(superPane, NimUIRect{0, 0, 0, 0}),
      mFilled(false),
      mReportText(nullptr),
      mCopyButton(nullptr) {
  auto* explanation = new NimUIPaneStaticText(this, 0, GauLocalizedString(kExplanation), 0);
  explanation->SetWordWrap(true);
  explanation->ResizeFrameTo(200, 50);
  mReportText = new NimUIPaneEditText(this, 0, false);
  mReportText->SetReadOnly(true);
  mCopyButton = new NimUIPaneButton(this, NimSys::FourCharCode("copy"), GauLocalizedString(kCopyToClipboard));
  mCopyButton->AddListener(this);

  auto* buttonRow = new NimUIBoxLayout(0, 0, kSpacing);
  buttonRow->AddLayout(new NimUIAreaLayout(0, 0), 1);
  buttonRow->AddPane(mCopyButton, 0, 0, 1);
  auto* column = new NimUIBoxLayout(1, kMargin, kSpacing);
  column->AddPane(explanation, 0, 0, 0);
  column->AddPane(mReportText, 1, 0, 0);
  column->AddLayout(buttonRow, 0);
  SetLayout(column);
}

// Works once: later calls return at the flag, and the report keeps the state of the first
// selection. Without a GSupportInfo the text stays empty and the flag is set all the same, so
// there is no second try.
void GabSupportInfoTab::Fill() {
  if (mFilled) return;
  if (GSupportInfo* info = GSupportInfo::GetInstance()) info->GetReport(mReport, false);
  mReportText->ClearText();
  mReportText->SetText(GStringToWString(mReport));
  mReportText->SetCaret(0);
  mFilled = true;
}

bool GabSupportInfoTab::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                        NimSys::BroadcastParameter* parameter) {
  if (NimUIPane::AsPane(sender) == mCopyButton && message == NimSys::FourCharCode("phit")) {
    // Copies mReport itself rather than the converted text in the pane. Without a clipboard
    // nothing is copied, but the press still counts as handled.
    if (GClipboard* clipboard = GClipboard::Get()) clipboard->SetText(mReport);
    return true;
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
