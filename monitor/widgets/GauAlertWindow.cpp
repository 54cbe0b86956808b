/*
 * Implements an alert that either waits for its own answer or reports it to a listener. A new
 * alert waits: when it appears, DidShow runs a modal loop and returns when that loop ends.
 * SetListener switches it to reporting, so it has to be called before the alert is shown. The
 * listener hears one answer per registration, from the close, from its replacement or from the
 * alert's destruction.
 */
#include "monitor/widgets/GauAlertWindow.h"

#include "gui/control/NimUIPaneButton.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/resource/NimUIResourceManager.h"
#include "monitor/widgets/GauAlertListener.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

GauAlertWindow::GauAlertWindow(uint32_t attributes, const std::u16string& title, const std::u16string& message,
                               int32_t iconKind, const std::u16string& yesText, const std::u16string& noText,
                               const std::u16string& alternativeText, const std::u16string& cancelText,
                               const std::string& imageName, const std::string& imageGroup)
    : NimUIAlertWindow(attributes, static_cast<int32_t>(NimSys::FourCharCode("ALRT")), NimSys::FourCharCode("null")),
      mListener(nullptr),
      mWait(true) {
  SetTitle(title);
  SetMessage(message);
  // The kinds count from 1 and the window's icons from 0, so kind 2 sets icon 1. The image name
  // and group are used for kind 4 only.
  switch (iconKind) {
    case kIconError:
      SetIcon(0);
      break;
    case kIconWarning:
      SetIcon(1);
      break;
    case kIconInformation:
      SetIcon(2);
      break;
    case kIconImage:
      SetImage(NimUIResourceManager::Get()->GetImage(imageName, imageGroup), false);
      break;
    default:
      SetImage(nullptr, false);
      break;
  }
  std::u16string yes = yesText;
  // The caption falls back from the caller's text to the localized one and then to a literal, so
  // the yes button has a caption even without string resources.
  if (yes.empty()) yes = GauLocalizedString(11);
  if (yes.empty()) yes = u"OK";
  SetYesText(yes, true);
  if (!noText.empty()) {
    SetNoText(noText);
    SetCancelButton(GetNoButton()->GetPaneID());
  }
  if (!alternativeText.empty()) SetAlternativeYesText(alternativeText);
  if (!cancelText.empty()) SetCancelText(cancelText, false);
}

GauAlertWindow::~GauAlertWindow() {
  // After a completed close the listener is already cleared and hears nothing more; only an alert
  // destroyed without closing reports 0.
  if (mListener != nullptr) ReportTo(0);
  mModalLoop.reset();
}

int32_t GauAlertWindow::MapAnswer(int32_t windowAnswer) {
  switch (windowAnswer) {
    case kAnswerYes:
      return 1;
    case kAnswerNo:
      return 2;
    case kAnswerAlternativeYes:
      return 3;
    // Any other value of the window, including one that stands for no button at all, counts as
    // cancel.
    default:
      return 4;
  }
}

int32_t GauAlertWindow::GetMappedAnswer() const { return MapAnswer(GetAnswer()); }

void GauAlertWindow::DidShow() {
  NimUIAlertWindow::DidShow();
  if (!mWait) return;
  // The loop is made on the first show and kept. If the window is shown again while the loop runs,
  // no second loop is nested in it.
  if (mModalLoop == nullptr) mModalLoop = std::make_unique<NimUIApplicationModalLoop>(this);
  if (!mModalLoop->IsRunning()) mModalLoop->Run();
}

bool GauAlertWindow::QueryClose() {
  // The framework's close ends the modal state and the loop that runs for the window.
  if (!NimUIAlertWindow::QueryClose()) return false;
  // A refused close has returned above, so the listener stays registered and hears nothing until a
  // close succeeds.
  if (mListener != nullptr) ReportTo(GetMappedAnswer());
  return true;
}

void GauAlertWindow::SetListener(GauAlertListener* listener) {
  // This holds for a null listener too: the alert then neither waits nor reports.
  mWait = false;
  if (mListener != nullptr) ReportTo(0);
  mListener = listener;
  if (mListener != nullptr) mListener->AddAlert(this);
}

void GauAlertWindow::ReportTo(int32_t answer) {
  // The link is undone on both sides before the callback, so AlertClosed may delete the listener
  // or give the alert a new one without a second report. The caller must have checked that a
  // listener is set.
  GauAlertListener* listener = mListener;
  mListener = nullptr;
  listener->RemoveAlert(this);
  listener->AlertClosed(answer, GetModalParameter());
}

void GauAlertWindow::ForgetListener(GauAlertListener* listener) {
  // The comparison keeps an alert that has since moved to another listener connected to that one.
  if (mListener == listener) mListener = nullptr;
}
