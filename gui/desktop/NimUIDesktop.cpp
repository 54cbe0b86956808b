/*
 * Keeps the Window menu in step with the window list, toggles the floating windows, and corrects
 * window moves so that edges snap. Everything but the key arrives through ListenToMessage: list
 * changes rebuild the menu, and move or size messages drive one tracking session. A session starts
 * by recording the window's rectangle, its attached windows and the rectangles to snap to; later
 * messages are measured against that state, and StopTracking clears it. The single desktop lives
 * as long as its use count is above zero.
 */
#include "gui/desktop/NimUIDesktop.h"

#include <cstdlib>

#include "gui/desktop/NimUIMenuWindowItem.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/screen/NimUIScreens.h"
#include "gui/text/NimUIFrameworkTexts.h"
#include "gui/window/BroadcastMoveWindowParameters.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
NimUIDesktop* gDesktop = nullptr;
int32_t gUseCount = 0;

// Class and kind are separate fields of the window attributes: 0x0203 is a floating window
// (0x0200) of kind 3.
constexpr uint32_t kClassMask = 0x0F00;
constexpr uint32_t kClassModeless = 0x0100;
constexpr uint32_t kClassFloating = 0x0200;
constexpr uint32_t kKindMask = 0x000F;
// Palettes that hang below one another and move as one.
constexpr uint32_t kKindAttachable = 3;

bool IsFloatingClass(const NimUIWindow* window) { return (window->GetAttributes() & kClassMask) == kClassFloating; }

// Before the first one whose title compares greater, so that equal titles keep the list's order.
void InsertByTitle(std::vector<NimUIWindow*>& sorted, NimUIWindow* window) {
  // compare goes by UTF-16 code units and not by language rules, so "Zoom" sorts before "apple".
  const std::u16string& title = window->GetMenuTitle();
  auto position = sorted.begin();
  while (position != sorted.end() && (*position)->GetMenuTitle().compare(title) <= 0) ++position;
  sorted.insert(position, window);
}

bool Contains(const std::vector<NimUIWindow*>& windows, const NimUIWindow* window) {
  for (const NimUIWindow* each : windows) {
    if (each == window) return true;
  }
  return false;
}
}  // namespace

NimUIDesktop* NimUIDesktop::Get() { return gDesktop; }

NimUIDesktop* NimUIDesktop::AddUse() {
  if (gDesktop == nullptr) gDesktop = new NimUIDesktop();
  ++gUseCount;
  return gDesktop;
}

void NimUIDesktop::RemoveUse() {
  // A surplus call is ignored, so the count never drops below zero.
  if (gUseCount == 0) return;
  if (--gUseCount > 0) return;
  NimUIDesktop* desktop = gDesktop;
  // Cleared before the delete, so that Get already returns null to anything called from the
  // destructor.
  gDesktop = nullptr;
  delete desktop;
}

int32_t NimUIDesktop::GetUseCount() { return gUseCount; }

NimUIDesktop::NimUIDesktop()
    : mFloatingHidden(false),
      mKeyHidden(false),
      mWindowMenuSetting(kDefaultWindowMenuSetting),
      mWindowMenu(nullptr),
      mTrackedWindow(nullptr),
      mHandlingMove(false) {
  NimUIWindowList::AddWindowListListener(this);
}

NimUIDesktop::~NimUIDesktop() {
  NimUIMenuBar* bar = NimUIMenuBar::GetCurrent();
  // The menu pointer is not owned, so it is followed only while the current bar still holds that
  // menu.
  if (mWindowMenu != nullptr && bar != nullptr && bar->Contains(mWindowMenu)) mWindowMenu->DeleteAllItems();
  mWindowMenu = nullptr;
  StopTracking();
}

bool NimUIDesktop::HandleKey(const NimUIKeyRecord& key) {
  if (key.keyCode != kNimUIKeyF8 || key.modifiers != 0) return false;
  ToggleFloatingWindows();
  return true;
}

void NimUIDesktop::ToggleFloatingWindows() {
  // Hiding and showing rebuild the Window menu and the chain: the walk goes over a copy.
  const std::vector<NimUIWindow*> windows = NimUIWindowList::GetWindows();
  if (!mFloatingHidden) {
    for (NimUIWindow* window : windows) {
      if (IsFloatingClass(window) && window->IsVisible()) window->HideTemporarily();
    }
    // Set even when no floating window was visible, so the next call takes the showing branch in
    // either case.
    mFloatingHidden = true;
    mKeyHidden = true;
    return;
  }
  for (NimUIWindow* window : windows) {
    if (IsFloatingClass(window) && NimUIWindowList::Contains(window)) window->ShowIfTemporarilyHidden();
  }
  mFloatingHidden = false;
  mKeyHidden = false;
}

void NimUIDesktop::RebuildWindowMenu() {
  // The default 769 passes, being above 255 and odd; 768 fails for being even and 201 for being
  // too small.
  if (mWindowMenuSetting <= 255 || (mWindowMenuSetting & 1) == 0) return;
  NimUIMenuBar* bar = NimUIMenuBar::GetCurrent();
  if (bar == nullptr) return;
  // A menu taken off the bar by someone else is no longer the desktop's to fill.
  if (mWindowMenu != nullptr && !bar->Contains(mWindowMenu)) mWindowMenu = nullptr;
  const std::vector<NimUIWindow*> windows = NimUIWindowList::GetWindows();
  std::vector<NimUIWindow*> floating;
  for (NimUIWindow* window : windows) {
    // Visibility is not asked here, so floating windows hidden by the toggle stay listed. Modeless
    // windows below have to be visible, but may lack a title.
    if (IsFloatingClass(window) && !window->GetMenuTitle().empty()) InsertByTitle(floating, window);
  }
  std::vector<NimUIWindow*> modeless;
  for (NimUIWindow* window : windows) {
    if (window->IsVisible() && (window->GetAttributes() & kClassMask) == kClassModeless)
      InsertByTitle(modeless, window);
  }
  // Emptied before the early return, so that no item keeps naming a window that has gone. With
  // nothing to list, an existing menu stays on the bar empty and no new one is made.
  if (mWindowMenu != nullptr) mWindowMenu->DeleteAllItems();
  if (floating.empty() && modeless.empty()) return;
  if (mWindowMenu == nullptr) {
    mWindowMenu =
        new NimUIMenu(NimUIFrameworkTexts::Get(NimUIFrameworkTexts::kWindowMenu));
    bar->AppendMenu(mWindowMenu);
    // The listener registration brings the "ucmb" message, on which ListenToMessage drops the menu
    // pointer.
    NimUIMenuBar::AddMenuBarListener(this);
  }
  for (NimUIWindow* window : floating) mWindowMenu->AppendItem(new NimUIMenuWindowItem(window));
  if (!floating.empty() && !modeless.empty()) mWindowMenu->AppendItem(new NimUIMenuItemSeparator());
  for (NimUIWindow* window : modeless) mWindowMenu->AppendItem(new NimUIMenuWindowItem(window));
  for (int32_t index = 0; index < mWindowMenu->CountItems(); ++index) {
    // The cast gives null for the separator, which has no window state to update.
    auto* item = dynamic_cast<NimUIMenuWindowItem*>(mWindowMenu->GetItem(index));
    if (item != nullptr) item->UpdateState();
  }
}

bool NimUIDesktop::ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) {
  if (message == FourCharCode("awin") || message == FourCharCode("rwin")) {
    RebuildWindowMenu();
    // The window that comes or goes may be the tracked one or one dragged along with it.
    StopTracking();
    return true;
  }
  if (message == FourCharCode("ucmb")) {
    mWindowMenu = nullptr;
    return true;
  }
  // A null or different parameter also ends here, so the handlers below can rely on a move
  // parameter.
  auto* move = dynamic_cast<BroadcastMoveWindowParameters*>(parameter);
  if (move == nullptr) return true;
  if (message == FourCharCode("mwis") || message == FourCharCode("mwss")) {
    StartTracking(move);
  } else if (message == FourCharCode("mwim")) {
    SnapAndDrag(move);
  } else if (message == FourCharCode("mwsi")) {
    DragOnSize(move);
  } else if (message == FourCharCode("mwie") || message == FourCharCode("mwse")) {
    StopTracking();
  }
  return true;
}

std::vector<NimUIWindow*> NimUIDesktop::CollectAttachedWindows(NimUIWindow* window) {
  std::vector<NimUIWindow*> attached;
  if (window == nullptr || !window->IsVisible() || (window->GetAttributes() & kKindMask) != kKindAttachable) {
    return attached;
  }
  const std::vector<NimUIWindow*> windows = NimUIWindowList::GetWindows();
  std::vector<NimUIWindow*> reached{window};
  // Walks by index because reached grows inside the loop, which would invalidate iterators.
  // Windows already reached are skipped, so the walk ends and the starting window is never in the
  // result.
  for (size_t next = 0; next < reached.size(); ++next) {
    const NimUIRect above = reached[next]->GetFrameRect();
    for (NimUIWindow* candidate : windows) {
      if (Contains(reached, candidate) || !candidate->IsVisible() ||
          (candidate->GetAttributes() & kKindMask) != kKindAttachable) {
        continue;
      }
      const NimUIRect below = candidate->GetFrameRect();
      const bool leftWithin = below.left >= above.left && below.left <= above.right;
      const bool rightWithin = below.right >= above.left && below.right <= above.right;
      // The edges have to match exactly; a gap of one unit separates the windows. One side edge
      // within the upper width is enough, but a window that sticks out on both sides, such as 50
      // to 250 below 100 to 200, is not attached.
      if (below.top == above.bottom && (leftWithin || rightWithin)) {
        reached.push_back(candidate);
        attached.push_back(candidate);
      }
    }
  }
  return attached;
}

void NimUIDesktop::StartTracking(BroadcastMoveWindowParameters* parameter) {
  NimUIWindow* window = parameter->GetWindow();
  if (window == nullptr) return;
  mTrackedWindow = window;
  mTrackedRect = parameter->GetRect();
  mSnapRectangles.clear();
  const NimUIRect screen = NimUIScreens::GetScreenRect(-3);
  const NimUIRect workArea = NimUIScreens::GetWorkArea(-3);
  mSnapRectangles.push_back(screen);
  if (workArea != screen) mSnapRectangles.push_back(workArea);
  // Collected before the loop below, which leaves these windows out as snap targets: they move
  // along, so the group would otherwise snap to itself.
  mAttachedWindows = CollectAttachedWindows(window);
  const uint32_t kind = window->GetAttributes() & kKindMask;
  for (NimUIWindow* other : NimUIWindowList::GetWindows()) {
    if (other == window || !other->IsVisible() || (other->GetAttributes() & kKindMask) != kind) continue;
    if (Contains(mAttachedWindows, other)) continue;
    mSnapRectangles.push_back(other->GetFrameRect());
  }
}

int32_t NimUIDesktop::BestCorrection(const NimUIRect& rect, bool horizontal) const {
  // kSnapDistance doubles as "nothing found", which is unambiguous because only differences
  // smaller than it are accepted.
  int32_t best = kSnapDistance;
  for (const NimUIRect& snap : mSnapRectangles) {
    int32_t differences[4];
    bool overlap = false;
    if (horizontal) {
      // An edge counts only if the two rectangles overlap on the other axis or lie less than
      // kSnapDistance apart there, so distant windows do not attract each other.
      overlap = rect.top < snap.bottom + kSnapDistance && snap.top < rect.bottom + kSnapDistance;
      differences[0] = rect.left - snap.left;
      differences[1] = rect.left - snap.right;
      differences[2] = rect.right - snap.left;
      differences[3] = rect.right - snap.right;
    } else {
      overlap = rect.left < snap.right + kSnapDistance && snap.left < rect.right + kSnapDistance;
      differences[0] = rect.top - snap.top;
      differences[1] = rect.top - snap.bottom;
      differences[2] = rect.bottom - snap.top;
      differences[3] = rect.bottom - snap.bottom;
    }
    if (!overlap) continue;
    int32_t closest = differences[0];
    for (int32_t each = 1; each < 4; ++each) {
      if (std::abs(differences[each]) < std::abs(closest)) closest = differences[each];
    }
    // The result is the rectangle's edge minus the snap edge, to be subtracted by the caller: a
    // left edge at 107 near a right edge at 100 gives 7, and 107 - 7 lands on 100.
    if (std::abs(closest) < kSnapDistance && std::abs(closest) < std::abs(best)) best = closest;
  }
  return best;
}

void NimUIDesktop::SnapAndDrag(BroadcastMoveWindowParameters* parameter) {
  if (mHandlingMove || mTrackedWindow == nullptr || parameter->GetWindow() != mTrackedWindow) return;
  // MoveBy may report back into this method before it returns. Each exit from here on has to clear
  // the flag, or later moves would be ignored.
  mHandlingMove = true;
  const NimUIRect proposed = parameter->GetRect();
  int32_t dh = proposed.left - mTrackedRect.left;
  int32_t dv = proposed.top - mTrackedRect.top;
  if (dh == 0 && dv == 0) {
    mHandlingMove = false;
    return;
  }
  int32_t bestH = kSnapDistance;
  int32_t bestV = kSnapDistance;
  // Takes the rectangle by value, as Offset shifts it to the proposed place. Offset wants the
  // vertical distance first, MoveBy the horizontal one.
  auto consider = [&](NimUIRect rect) {
    rect.Offset(dv, dh);
    const int32_t h = BestCorrection(rect, true);
    const int32_t v = BestCorrection(rect, false);
    if (std::abs(h) < std::abs(bestH)) bestH = h;
    if (std::abs(v) < std::abs(bestV)) bestV = v;
  };
  consider(mTrackedRect);
  // An attached window may supply the best correction too. One correction per axis then applies to
  // the whole group, so its windows keep their places relative to one another.
  for (NimUIWindow* attached : mAttachedWindows) consider(attached->GetFrameRect());
  // With the tracked left edge at 100, a proposal of 93 and a snap edge at 90, dh is -7 and the
  // correction 3, so dh becomes -10 and the window lands on 90.
  if (bestH != kSnapDistance) dh -= bestH;
  if (bestV != kSnapDistance) dv -= bestV;
  // Comes after snapping, so the screen limit works on the corrected offset.
  mTrackedWindow->ConstrainOffsetToScreen(&dh, &dv);
  mTrackedWindow->MoveBy(dh, dv);
  for (NimUIWindow* attached : mAttachedWindows) attached->MoveBy(dh, dv);
  // Records the distance really moved and not the proposal, because the next message is measured
  // against this rectangle. The sender gets the same rectangle back through the parameter.
  mTrackedRect.Offset(dv, dh);
  parameter->SetRect(mTrackedRect);
  mHandlingMove = false;
}

void NimUIDesktop::DragOnSize(BroadcastMoveWindowParameters* parameter) {
  if (mHandlingMove || mTrackedWindow == nullptr || parameter->GetWindow() != mTrackedWindow) return;
  mHandlingMove = true;
  const NimUIRect proposed = parameter->GetRect();
  // Attached windows hang from the bottom edge, so they follow the left and bottom edges: a bottom
  // going from 300 to 320 moves them down by 20, while dragging the right or top edge moves none.
  // The tracked window itself is not moved here.
  const int32_t dh = proposed.left - mTrackedRect.left;
  const int32_t dv = proposed.bottom - mTrackedRect.bottom;
  if (dh != 0 || dv != 0) {
    for (NimUIWindow* attached : mAttachedWindows) attached->MoveBy(dh, dv);
  }
  mTrackedRect = proposed;
  parameter->SetRect(mTrackedRect);
  mHandlingMove = false;
}

void NimUIDesktop::StopTracking() {
  mSnapRectangles.clear();
  // With no tracked window, SnapAndDrag and DragOnSize return at their first test, so further
  // messages of an interrupted drag have no effect until a new start message.
  mTrackedWindow = nullptr;
  mTrackedRect = NimUIRect{};
  mAttachedWindows.clear();
}
