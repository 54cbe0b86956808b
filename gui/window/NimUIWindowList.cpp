/*
 * Keeps the windows in one process-wide vector ordered by activation and reports its changes
 * through one broadcaster. A new window enters at index 0, an activation event moves its window to
 * the end, and searches run from the end, so the most recently activated match wins. Removals and
 * activation events both finish with a check of the front document window against the recorded
 * one.
 */
#include "gui/window/NimUIWindowList.h"

#include <algorithm>

#include "gui/command/NimUICommander.h"
#include "gui/core/NimUIApplication.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace NimUIWindowList {
namespace {
std::vector<NimUIWindow*>& List() {
  static std::vector<NimUIWindow*> windows;
  return windows;
}

// The result of the last check, compared by address and not followed in this code: it may belong
// to a window that has already left the list.
NimUIWindow* gRecordedFront = nullptr;

void Announce(uint32_t message, NimUIWindow* window) {
  NimSys::BroadcastSingleParameter<NimUIWindow*> parameter(window);
  GetBroadcaster()->BroadcastMessage(message, &parameter);
}
}  // namespace

NimSys::Broadcaster* GetBroadcaster() {
  static NimSys::Broadcaster broadcaster;
  return &broadcaster;
}

void AddToWindowList(NimUIWindow* window) {
  if (window == nullptr || Contains(window)) return;
  List().insert(List().begin(), window);
  Announce(FourCharCode("awin"), window);
}

// The order matters: geometry is saved and 'pwin' sent while the window is still listed and before
// it is hidden here. It leaves the list before Hide, so an activation change caused by hiding
// already finds another front window.
void RemoveFromWindowList(NimUIWindow* window) {
  if (!Contains(window)) return;
  if ((window->GetPersistFlags() & NimUIWindow::kPersistNever) == 0) window->SaveGeometry();
  Announce(FourCharCode("pwin"), window);
  auto& list = List();
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
  window->Hide();
  Announce(FourCharCode("rwin"), window);
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr && application->GetActiveWindow() == window) {
    NimUIPointerEvent<NimUIWindow> event(FourCharCode("dacw"), window);
    application->HandleEvent(&event);
  }
  NimUICommander::RebuildWindowBranch();
  CheckFrontDocumentWindow();
}

void WindowActivationChanged(NimUIPointerEvent<NimUIWindow>* event) {
  if (event == nullptr) return;
  const uint32_t code = event->GetCode();
  if (code != FourCharCode("actw") && code != FourCharCode("dacw")) return;
  NimUIWindow* window = event->GetPointer();
  if (code == FourCharCode("actw") && window != nullptr) {
    auto& list = List();
    // With [a, b, c], activating a gives [b, c, a]; a deactivation keeps the order.
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
    list.push_back(window);
  }
  NimUICommander::RebuildWindowBranch();
  CheckFrontDocumentWindow();
}

NimUIWindow* GetFrontDocumentWindow() {
  const auto& list = List();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->IsDocumentWindow() && (*it)->IsVisible()) return *it;
  }
  return nullptr;
}

void CheckFrontDocumentWindow() {
  GetBroadcaster()->BroadcastMessage(FourCharCode("wlch"), nullptr);
  NimUIWindow* front = GetFrontDocumentWindow();
  if (front == gRecordedFront) return;
  NimUIWindow* previous = gRecordedFront;
  // Recorded before the broadcast, so a listener that calls back into this check does not set off
  // the same change again.
  gRecordedFront = front;
  BroadcastFrontDocumentWindowChangedParameter parameter(previous, front);
  GetBroadcaster()->BroadcastMessage(FourCharCode("fdwc"), &parameter);
}

bool Contains(const NimUIWindow* window) {
  const auto& list = List();
  return window != nullptr && std::find(list.begin(), list.end(), window) != list.end();
}

size_t CountWindows() { return List().size(); }

// -1 for an empty list, which makes GetWindowAt turn down every index.
int32_t GetLastWindowIndex() { return static_cast<int32_t>(List().size()) - 1; }

NimUIWindow* GetWindowAt(int32_t index) {
  if (index < 0 || index > GetLastWindowIndex()) return nullptr;
  return List()[static_cast<size_t>(index)];
}

// A copy: a caller can loop over it while the list changes, but must expect pointers to windows
// that have gone.
std::vector<NimUIWindow*> GetWindows() { return List(); }

int32_t CountWindowsWithContext(const NimUIWindow* window) {
  if (window == nullptr) return 0;
  const uint32_t context = window->GetStringContext();
  return static_cast<int32_t>(std::count_if(List().begin(), List().end(), [context](const NimUIWindow* listed) {
    return listed->GetStringContext() == context;
  }));
}

NimUIWindow* FindWindowAtPoint(int32_t v, int32_t h) {
  const auto& list = List();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->IsVisible() && (*it)->ContainsScreenPoint(v, h)) return *it;
  }
  return nullptr;
}

void AddWindowListListener(NimSys::Listener* listener) { GetBroadcaster()->AddListener(listener); }
}  // namespace NimUIWindowList
