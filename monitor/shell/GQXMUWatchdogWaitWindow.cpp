/*
 * Provides the shared window for waiting on the watchdog, with the helpers that compute its bar
 * position and status line. A derived dialog attaches to the component status tool, turns its
 * events into SetStatus and SetGauge calls, and ends with CloseOnce. Closing may happen before
 * RunModal, which then returns without showing anything. The destructor undoes the attachment, so
 * the tool is not left with a pointer to a dead window.
 */
#include "monitor/shell/GQXMUWatchdogWaitWindow.h"

#include "base/container/GTable.h"
#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneProgressBar.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPane.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauWidgetHelpers.h"

using NimSys::FourCharCode;

namespace {
constexpr int kForceQuitText = 41000072;
constexpr int kIsText = 41000208;
constexpr int kAreText = 41000209;
constexpr int32_t kSpacing = 5;
constexpr int32_t kStatusWidth = 400;
constexpr int32_t kStatusHeight = 80;
}  // namespace

// Maps count / maximum through joined straight pieces, so the bar never jumps at a boundary: the
// ratios 0.7, 0.85, 1.25 and 1.45 give 0.65, 0.75, 0.95 and 0.99. For 6 of 10 the result is 0.5 +
// 0.1 * 0.75 = 0.575. All 10 of 10 give only 0.825, which leaves room for steps beyond the
// expected number.
double GaugeValue(int maximum, int count) {
  // No maximum is known yet; dividing would give NaN or infinity.
  if (maximum == 0) return 0.0;
  const double r = static_cast<double>(count) / static_cast<double>(maximum);
  if (r <= 0.5) return r;
  if (r <= 0.7) return 0.5 + (r - 0.5) * 0.75;
  if (r <= 0.85) return 0.65 + (r - 0.7) * 0.6666667;
  if (r <= 1.25) return 0.75 + (r - 0.85) * 0.5;
  if (r <= 1.45) return 0.95 + (r - 1.25) * 0.2;
  return 0.99;
}

// Two names "A" and "B" become "A, B" with the text for "are"; one name takes "is". An empty table
// gives an empty list and "are".
void WatchdogStatusText(int textID, const GTable<GString>& names, GString& text) {
  GString joined;
  for (int i = 0; i < names.Count(); ++i) {
    if (i > 0) joined += GString(", ");
    joined += names[i];
  }
  text = GGetString(textID);
  text.Format(joined, GGetString(names.Count() == 1 ? kIsText : kAreText));
}

GQXMUWatchdogWaitWindow::GQXMUWatchdogWaitWindow(int titleID) : GauWindow(kAttributes, FourCharCode("QWWD")) {
  SetTitle(GauLocalizedString(titleID));
  // The dialog lives on its caller's stack: closing only hides it, also when it closes while built.
  SetHideOnClose(true);
  NimUIPane* root = GetRootPane();
  mStatus = new NimUIPaneStaticText(root, 0, std::u16string(), 0);
  mStatus->SetWordWrap(true);
  mStatus->ResizeFrameTo(kStatusWidth, kStatusHeight);
  mProgress = new NimUIPaneProgressBar(root, 0);
  mProgress->SetMaximum(1.0F);
  mProgress->PostProgress(1.0F);
  mForceQuit = new NimUIPaneButton(root, kForceQuitID, GauLocalizedString(kForceQuitText));

  auto* buttonRow = new NimUIBoxLayout(0, 0, kSpacing);
  buttonRow->AddPane(new NimUIPaneStaticText(root, 0, std::u16string(), 0), 1, 0, 0);
  buttonRow->AddPane(mForceQuit, 0, 0, 0);
  buttonRow->AddPane(new NimUIPaneStaticText(root, 0, std::u16string(), 0), 1, 0, 0);
  auto* column = new NimUIBoxLayout(1, kSpacing, kSpacing);
  column->AddPane(mStatus, 1, 0, 0);
  column->AddPane(mProgress, 0, 0, 0);
  column->AddLayout(buttonRow, 0);
  root->SetLayout(column);

  int32_t width = 0;
  int32_t height = 0;
  root->GetMinimumSize(&width, &height);
  // Leaves room for the status text and the spacing on both sides: 400 + 2 * 5 = 410 at least.
  if (width < kStatusWidth + 2 * kSpacing) width = kStatusWidth + 2 * kSpacing;
  SetSizeLimits(width, height, 0, 0);
  SetContentSize(width, height);
  mForceQuit->AddListener(this);
}

GQXMUWatchdogWaitWindow::~GQXMUWatchdogWaitWindow() {
  if (mAttached) {
    // The tool is fetched again instead of being kept, so a tool that is already gone at this
    // point is simply skipped.
    if (GQXMTComponentStatusTool* status = GetComponentStatusTool()) status->GSubject::Detach(this);
  }
}

// Called by the derived class, since an event arriving during this base constructor could not
// reach the derived Update. A repeated call is ignored, which keeps one Attach for the one Detach.
void GQXMUWatchdogWaitWindow::AttachToStatusTool() {
  GQXMTComponentStatusTool* status = GetComponentStatusTool();
  if (status == nullptr || mAttached) return;
  status->GSubject::Attach(this);
  mAttached = true;
}

void GQXMUWatchdogWaitWindow::RunModal() {
  // The dialog may have finished while it was built (the flow it waits for was already over).
  if (mClosed) return;
  CenterOn(nullptr);
  NimUIApplicationModalLoop::RunModal(this);
}

bool GQXMUWatchdogWaitWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                              NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  // The click only passes the request on. The window stays open until the derived class sees the
  // end of the flow and calls CloseOnce.
  if (pane != nullptr && pane == mForceQuit && message == FourCharCode("phit")) {
    // A failed call changes nothing: the dialog keeps waiting.
    if (GQXMTTools* tools = GetMonitorTools()) tools->mSOAPTool->ForceQuitWatchdogChildren();
    return true;
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

void GQXMUWatchdogWaitWindow::SetStatus(const GString& text) { mStatus->SetText(GStringToWString(text)); }

void GQXMUWatchdogWaitWindow::SetGauge(double value) {
  // Keeps the value in full precision for GetGaugePosition; the bar itself takes a float.
  mPosition = value;
  mProgress->PostProgress(static_cast<float>(value));
}

void GQXMUWatchdogWaitWindow::CloseOnce() {
  if (mClosed) return;
  // Set before AttemptClose, so that a request arriving during the close returns at once. RunModal
  // reads the same flag.
  mClosed = true;
  AttemptClose();
}
