#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/core/NimUIEvent.h"
#include "sysframework/broadcast/BroadcastParameter.h"

class NimUIWindow;
namespace NimSys {
class Broadcaster;
class Listener;
}  // namespace NimSys

// The parameter of 'fdwc': the front document window before and after the change.
class BroadcastFrontDocumentWindowChangedParameter : public NimSys::BroadcastParameter {
 public:
  BroadcastFrontDocumentWindowChangedParameter(NimUIWindow* previous, NimUIWindow* current)
      : mPrevious(previous), mCurrent(current) {}
  NimUIWindow* GetPrevious() const { return mPrevious; }
  NimUIWindow* GetCurrent() const { return mCurrent; }

 private:
  NimUIWindow* mPrevious;
  NimUIWindow* mCurrent;
};

// Every window that exists, in activation order: the most recently activated last. Its
// broadcaster announces 'awin' (added), 'pwin' (about to go), 'rwin' (gone), 'wlch' (changed) and
// 'fdwc' (the front document window changed). User-interface thread only.
namespace NimUIWindowList {
// New windows go to the front: they have not been activated yet.
void AddToWindowList(NimUIWindow* window);
void RemoveFromWindowList(NimUIWindow* window);
void WindowActivationChanged(NimUIPointerEvent<NimUIWindow>* event);
void CheckFrontDocumentWindow();
// The last visible MDI document window of the list; null when there is none.
NimUIWindow* GetFrontDocumentWindow();
bool Contains(const NimUIWindow* window);
size_t CountWindows();
int32_t GetLastWindowIndex();
NimUIWindow* GetWindowAt(int32_t index);
std::vector<NimUIWindow*> GetWindows();
// The number of listed windows that share the window's string context; 0 for null.
int32_t CountWindowsWithContext(const NimUIWindow* window);
// The most recently activated listed window under the screen point; null when none is.
NimUIWindow* FindWindowAtPoint(int32_t v, int32_t h);
void AddWindowListListener(NimSys::Listener* listener);
NimSys::Broadcaster* GetBroadcaster();
}  // namespace NimUIWindowList
