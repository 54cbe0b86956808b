/*
 * Shows help texts for panes in a text pane once the pointer of attention has rested for a while.
 * Each registered key pane owns an area with a stack of texts, and a push or pop looks for the
 * area up the chain of super panes and restarts its wait. Waiting areas are listed in gActive, and
 * an idler polls them on idle signals until the list is empty. All of this is unguarded global
 * state, so an area must leave gActive before it is freed.
 */
#include "monitor/widgets/GauHelpAreas.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/signal/GLibrarySignals.h"
#include "base/signal/GReceiver.h"
#include "base/system/GStopwatch.h"
#include "gui/pane/NimUIPane.h"
#include "gui/window/NimUIWindow.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kDelayMilliseconds = 500;
// Modal, resizable dialogs of kind 8 (the attribute bits all set) show texts without the rest.
constexpr uint32_t kImmediateAttributes = 0x308;

// Null means the stopwatch. A replacement must also count in seconds, because Poll multiplies the
// difference by 1000 to compare it with the delay.
double (*gClock)() = nullptr;

double Now() { return gClock != nullptr ? gClock() : GStopwatch::Now(); }

struct HelpArea {
  // The area only borrows this pane, so the pane has to outlive the registration.
  NimUIPane* textPane;
  // The texts and panes run in parallel: entry i of one belongs to entry i of the other, so both
  // must be changed together.
  std::vector<std::u16string> texts;
  std::vector<NimUIPane*> panes;
  double restStart;
  bool resting;
  int32_t delay;
};

// Calls its function on every idle signal; it exists exactly while an area waits.
class GauHelpHandlerTimeIdler : public GReceiver<> {
 public:
  explicit GauHelpHandlerTimeIdler(std::function<void()> function) : mFunction(std::move(function)) {
    Subscribe(kIdleSignal);
  }
  // The function may delete the idler: nothing of it is touched afterwards.
  void Receive(int number, GEmptyMessage&) override {
    if (number == kIdleSignal) mFunction();
  }

 private:
  std::function<void()> mFunction;
};

std::map<NimUIPane*, std::unique_ptr<HelpArea>> gAreas;
// These pointers are borrowed from gAreas, which owns the areas.
std::vector<HelpArea*> gActive;
std::unique_ptr<GauHelpHandlerTimeIdler> gIdler;

void Poll();

void Activate(HelpArea* area) {
  // An area whose wait is restarted is already listed and must not be entered twice.
  if (std::find(gActive.begin(), gActive.end(), area) != gActive.end()) return;
  gActive.push_back(area);
  if (gIdler == nullptr) gIdler = std::make_unique<GauHelpHandlerTimeIdler>(&Poll);
}

void Deactivate(HelpArea* area) {
  gActive.erase(std::remove(gActive.begin(), gActive.end(), area), gActive.end());
  if (gActive.empty()) gIdler.reset();
}

void Poll() {
  // The loop removes areas from gActive, so it walks a copy.
  const std::vector<HelpArea*> active = gActive;
  for (HelpArea* area : active) {
    // A rest begun at 10.0 seconds is still waiting at 10.3 (300 of 500 ms) and is over at 10.5.
    if (!area->resting || (Now() - area->restStart) * 1000.0 < area->delay) continue;
    area->resting = false;
    // The latest text is read when the wait ends, so after several quick pushes only the last one
    // is shown.
    if (!area->texts.empty()) area->textPane->SetText(area->texts.back());
    // Deactivate is not used here because it could delete the idler, and with it the function
    // being run, in the middle of the loop.
    gActive.erase(std::remove(gActive.begin(), gActive.end(), area), gActive.end());
  }
  // Deletes the idler that called this function: the last thing done here.
  if (gActive.empty()) gIdler.reset();
}

HelpArea* FindArea(NimUIPane* pane) {
  // The search starts at the pane itself, so the nearest registered pane wins when areas are
  // nested. A null pane finds none.
  for (NimUIPane* walk = pane; walk != nullptr; walk = walk->GetSuperPane()) {
    auto found = gAreas.find(walk);
    if (found != gAreas.end()) return found->second.get();
  }
  return nullptr;
}

bool ShowsAtOnce(NimUIPane* pane) {
  NimUIWindow* window = pane->GetWindow();
  // All the bits must be present: attributes 0x1308 pass, since masking gives 0x308, while 0x300
  // alone does not.
  return window != nullptr && (window->GetAttributes() & kImmediateAttributes) == kImmediateAttributes;
}

void ShowNow(HelpArea* area, const std::u16string& text) {
  // Ending the wait keeps an older stacked text from replacing this one when its delay runs out.
  // The stack itself is left as it was.
  area->resting = false;
  Deactivate(area);
  area->textPane->SetText(text);
}

void Rest(HelpArea* area) {
  area->restStart = Now();
  area->resting = true;
  Activate(area);
}
}  // namespace

void GauRegisterHelpArea(NimUIPane* keyPane, NimUIPane* textPane) {
  if (keyPane == nullptr || textPane == nullptr) return;
  // Registering a key pane again starts afresh: the old area goes with its texts and any pending
  // wait.
  GauUnregisterHelpArea(keyPane);
  gAreas[keyPane] = std::unique_ptr<HelpArea>(new HelpArea{textPane, {}, {}, 0.0, false, kDelayMilliseconds});
}

void GauUnregisterHelpArea(NimUIPane* keyPane) {
  auto found = gAreas.find(keyPane);
  if (found == gAreas.end()) return;
  // This must precede the erase, which frees the area; gActive would otherwise keep a dangling
  // pointer for the next poll.
  Deactivate(found->second.get());
  gAreas.erase(found);
}

void GauPushHelpText(NimUIPane* pane, const std::u16string& text) {
  HelpArea* area = FindArea(pane);
  if (area == nullptr) return;
  // A text shown at once is not stacked, so a later pop for the pane finds no entry of its own and
  // changes nothing.
  if (ShowsAtOnce(pane)) {
    ShowNow(area, text);
    return;
  }
  area->texts.push_back(text);
  area->panes.push_back(pane);
  Rest(area);
}

void GauPopHelpText(NimUIPane* pane) {
  HelpArea* area = FindArea(pane);
  if (area == nullptr) return;
  // The pane's own entry goes, the latest one when it was pushed more than once; a pane that
  // pushed nothing takes nothing of the others.
  auto entry = std::find(area->panes.rbegin(), area->panes.rend(), pane);
  if (entry == area->panes.rend()) return;
  // This turns the reverse position into a forward index. For panes A, B, A and a pop of A, the
  // distance is 3 and the index 2, the later A.
  const auto index = static_cast<size_t>(std::distance(entry, area->panes.rend()) - 1);
  area->panes.erase(area->panes.begin() + static_cast<std::ptrdiff_t>(index));
  area->texts.erase(area->texts.begin() + static_cast<std::ptrdiff_t>(index));
  if (!area->texts.empty()) {
    // The text now on top is shown after a full new delay, not at once.
    Rest(area);
  } else {
    // With nothing left to show, only the wait is cancelled; the text pane keeps its last text.
    area->resting = false;
    Deactivate(area);
  }
}

void GauShowHelpTextNow(NimUIPane* pane, const std::u16string& text) {
  HelpArea* area = FindArea(pane);
  if (area != nullptr) ShowNow(area, text);
}

void GauShowHelpTextNow(NimUIPane* pane, int32_t stringID) { GauShowHelpTextNow(pane, GauLocalizedString(stringID)); }

void GauDeleteHelpAreas() {
  // The borrowed pointers and the idler go before the areas they refer to. A clock that was set
  // stays in use.
  gActive.clear();
  gIdler.reset();
  gAreas.clear();
}

bool GauHelpIsPolling() { return gIdler != nullptr; }

void GauSetHelpClock(double (*clock)()) { gClock = clock; }
