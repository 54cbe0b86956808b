/*
 * Turns a repeating signal into a blinking button image. The constructor fills the pop-up menu and
 * subscribes; Receive thins out the ticks and calls Blink, which asks the history tool about
 * unseen events and hands an image name to ShowImage. The image shown and the one due next belong
 * to the button, while the tick count is shared across the process.
 */
#include "monitor/shell/GQXMUMainWindowEventLogMenuButton.h"

#include "base/signal/GLibrarySignals.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr char kImageGroup[] = "QXMW";
constexpr char kNormalImage[] = "viewSpecialLog";
constexpr char kFlashImage[] = "viewSpecialLog_Flash";
constexpr int kLast24HoursText = 41000317;
constexpr int kCompleteLogText = 41000318;
constexpr int kToolTipText = 41000308;
int gBlinkCounter = 0;

void AddItem(NimUIPopupMenu* menu, int textID, uint32_t value) {
  auto* item = new NimUIMenuItem(GauLocalizedString(textID), menu);
  item->SetCommand(value);
}
}  // namespace

GQXMUMainWindowEventLogMenuButton::GQXMUMainWindowEventLogMenuButton(NimUIPane* superPane, uint32_t id)
    : NimUIPaneImageMenuButton(superPane, id, kNormalImage, kImageGroup), mImageName(kNormalImage) {
  auto* menu = new NimUIPopupMenu();
  AddItem(menu, kLast24HoursText, kLast24Hours);
  AddItem(menu, kCompleteLogText, kCompleteLog);
  SetMenu(menu);
  SetOpensOnClick(true);
  SetToolTipText(GauLocalizedString(kToolTipText));
  Subscribe(kRepeaterSignal);
}

GQXMUMainWindowEventLogMenuButton::~GQXMUMainWindowEventLogMenuButton() { UnsubscribeAll(); }

void GQXMUMainWindowEventLogMenuButton::ResetBlinkCounter() { gBlinkCounter = 0; }

void GQXMUMainWindowEventLogMenuButton::Receive(int number, GEmptyMessage&) {
  if (number != kRepeaterSignal) return;
  // The tick comes every 0.2 s; the image changes once a second.
  if (gBlinkCounter++ != 4) return;
  // The test above increments as it compares: counts 0 to 3 return, and the fifth tick finds 4 and
  // leaves 5 behind. Without this reset the next ticks would not match 4 again.
  gBlinkCounter = 0;
  Blink();
}

void GQXMUMainWindowEventLogMenuButton::Blink() {
  GQXMTTools* tools = GetMonitorTools();
  const bool unseen =
      tools != nullptr && tools->mHistoryMgrTool != nullptr && tools->mHistoryMgrTool->GetNewEventsAvailable();
  if (!unseen) {
    // Rearmed while nothing is unseen, so the next blinking starts with the flash image. Missing
    // tools count as nothing unseen.
    mFlashNext = true;
    ShowImage(kNormalImage);
    return;
  }
  ShowImage(mFlashNext ? kFlashImage : kNormalImage);
  mFlashNext = !mFlashNext;
}

void GQXMUMainWindowEventLogMenuButton::ShowImage(const char* name) {
  // Blink asks for the normal image once a second even when idle; this avoids reloading and
  // redrawing it.
  if (mImageName == name) return;
  mImageName = name;
  LoadImages(name, kImageGroup);
  Refresh();
}
