/*
 * Answers popups from a queue of scripted commands and keeps items and menus in plain vectors. The
 * queue, the popup count and the last position are shared by all menu imps, so they carry over
 * between tests until ClearScript and ResetCounters are both called.
 */
#include "gui/testing/NimUITestMenuImps.h"

#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuItem.h"

namespace {
std::deque<uint32_t>& Script() {
  static std::deque<uint32_t> script;
  return script;
}
int32_t gPopupCount = 0;
int32_t gLastV = 0;
int32_t gLastH = 0;
}  // namespace

// An index out of range appends: with three items, -1 and 7 both become 3.
void NimUITestMenuImp::InsertItem(int32_t index, NimUIMenuItem* item) {
  if (index < 0 || index > static_cast<int32_t>(mItems.size())) index = static_cast<int32_t>(mItems.size());
  mItems.insert(mItems.begin() + index, item);
}

void NimUITestMenuImp::RemoveItem(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(mItems.size())) return;
  mItems.erase(mItems.begin() + index);
}

// Count and position are recorded before the script is read, so dismissed popups count too. With 5
// and 0 scripted, the first call looks up 5, the second returns null, and so does a third on the
// empty queue.
NimUIMenuItem* NimUITestMenuImp::Popup(int32_t v, int32_t h) {
  ++gPopupCount;
  gLastV = v;
  gLastH = h;
  if (Script().empty()) return nullptr;
  const uint32_t command = Script().front();
  Script().pop_front();
  if (command == 0) return nullptr;
  return GetMenu()->FindItem(command);
}

void NimUITestMenuImp::ScriptChoice(uint32_t command) { Script().push_back(command); }

void NimUITestMenuImp::ClearScript() { Script().clear(); }

int32_t NimUITestMenuImp::GetPopupCount() { return gPopupCount; }

int32_t NimUITestMenuImp::GetLastPopupV() { return gLastV; }

int32_t NimUITestMenuImp::GetLastPopupH() { return gLastH; }

void NimUITestMenuImp::ResetCounters() {
  gPopupCount = 0;
  gLastV = 0;
  gLastH = 0;
}

void NimUITestMenuBarImp::InsertMenu(int32_t index, NimUIMenu* menu) {
  if (index < 0 || index > static_cast<int32_t>(mMenus.size())) index = static_cast<int32_t>(mMenus.size());
  mMenus.insert(mMenus.begin() + index, menu);
}

void NimUITestMenuBarImp::RemoveMenu(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(mMenus.size())) return;
  mMenus.erase(mMenus.begin() + index);
}
