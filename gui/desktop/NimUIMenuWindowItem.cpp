/*
 * Lets a menu item act on and mirror a window it does not own. Both Execute and UpdateState first
 * look the stored pointer up in the window list, because the window may have been deleted while
 * the item still exists.
 */
#include "gui/desktop/NimUIMenuWindowItem.h"

#include "gui/core/NimUIApplication.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"

namespace {
bool IsFloatingClass(const NimUIWindow* window) {
  return (window->GetAttributes() & NimUIWindow::kClassMask) == NimUIWindow::kClassFloating;
}
}  // namespace

NimUIMenuWindowItem::NimUIMenuWindowItem(NimUIWindow* window) : mWindow(window) {}

bool NimUIMenuWindowItem::WindowExists() const { return NimUIWindowList::Contains(mWindow); }

bool NimUIMenuWindowItem::Execute() {
  if (!WindowExists()) return true;
  // The local copy keeps the calls below independent of the item, which may be deleted during
  // them.
  NimUIWindow* window = mWindow;
  if (!IsFloatingClass(window)) {
    window->ShowAndActivate();
  } else if (window->IsVisible()) {
    window->Hide();
  } else {
    window->ShowAndActivate();
  }
  return true;
}

bool NimUIMenuWindowItem::UpdateState() {
  if (!WindowExists()) {
    Disable();
    return true;
  }
  SetText(mWindow->GetMenuTitle());
  const bool active = IsFloatingClass(mWindow) ? mWindow->IsVisible() : mWindow->IsActive();
  SetMarkCharacter(active ? kCheckMark : 0);
  NimUIApplication* application = NimUIApplication::Get();
  // With no application there is nothing to block the item, so it stays enabled.
  SetEnabled(application == nullptr || !application->IsBlocked());
  return true;
}
