/*
 * Keeps a help text per pane and turns the pane's mouse messages into pushes and pops in the help
 * areas. SetHelpText stores the text and makes the handler a listener of the pane; from then on
 * ListenToMessage looks the sender up in the same map and acts on what it finds. The free
 * functions pass their calls to one process-wide handler, which GauCreateHelpHandler must have
 * made first.
 */
#include "monitor/widgets/GauHelpHandlerListener.h"

#include <algorithm>
#include <memory>

#include "gui/pane/NimUIPane.h"
#include "monitor/widgets/GauHelpAreas.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
std::unique_ptr<GauHelpHandlerListener> gHelpHandler;
}  // namespace

bool GauHelpHandlerListener::IsListeningTo(NimUIPane* pane) const {
  const std::vector<NimSys::Broadcaster*>& broadcasters = GetBroadcasters();
  return std::find(broadcasters.begin(), broadcasters.end(), static_cast<NimSys::Broadcaster*>(pane)) !=
         broadcasters.end();
}

void GauHelpHandlerListener::SetHelpText(NimUIPane* pane, const std::u16string& text) {
  if (pane == nullptr) return;
  auto found = mTexts.find(pane);
  if (found != mTexts.end()) {
    // Still listening means the entry is this pane's own, and its first text stays. Otherwise the
    // entry is left from an earlier pane at the same address; keeping it would show the wrong text
    // and leave this pane unheard.
    if (IsListeningTo(pane)) return;
    mTexts.erase(found);
  }
  mTexts[pane] = text;
  pane->AddListener(this);
}

void GauHelpHandlerListener::RemovePane(NimUIPane* pane) {
  auto found = mTexts.find(pane);
  if (found != mTexts.end()) {
    // A leftover entry has no listener to remove, but it is erased all the same.
    if (IsListeningTo(pane)) pane->RemoveListener(this);
    mTexts.erase(found);
  }
  mEnteredPanes.erase(std::remove(mEnteredPanes.begin(), mEnteredPanes.end(), pane), mEnteredPanes.end());
}

const std::u16string* GauHelpHandlerListener::FindHelpText(NimUIPane* pane) const {
  auto found = mTexts.find(pane);
  return found != mTexts.end() ? &found->second : nullptr;
}

bool GauHelpHandlerListener::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter*) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  auto found = pane != nullptr ? mTexts.find(pane) : mTexts.end();
  // True even for a sender without a text, so that the broadcast goes on to its other listeners.
  if (found == mTexts.end()) return true;
  if (message == FourCharCode("pmen")) {
    mEnteredPanes.push_back(pane);
    GauPushHelpText(pane, found->second);
  } else if (message == FourCharCode("pmex")) {
    mEnteredPanes.erase(std::remove(mEnteredPanes.begin(), mEnteredPanes.end(), pane), mEnteredPanes.end());
    GauPopHelpText(pane);
  }
  return true;
}

void GauCreateHelpHandler() {
  if (gHelpHandler == nullptr) gHelpHandler = std::make_unique<GauHelpHandlerListener>();
}

void GauDeleteHelpHandler() {
  gHelpHandler.reset();
  GauDeleteHelpAreas();
}

GauHelpHandlerListener* GauGetHelpHandler() { return gHelpHandler.get(); }

void GauSetHelpString(NimUIPane* pane, const std::u16string& text) {
  if (gHelpHandler != nullptr) gHelpHandler->SetHelpText(pane, text);
}

void GauSetHelpText(NimUIPane* pane, int32_t stringID) {
  if (gHelpHandler != nullptr) gHelpHandler->SetHelpText(pane, GauLocalizedString(stringID));
}

void GauRemoveHelpPane(NimUIPane* pane) {
  if (gHelpHandler != nullptr) gHelpHandler->RemovePane(pane);
}
