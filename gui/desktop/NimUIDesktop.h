#pragma once

#include <cstdint>
#include <vector>

#include "gui/command/NimUICommander.h"
#include "gui/core/NimUIGeometry.h"
#include "sysframework/broadcast/Listener.h"

class BroadcastMoveWindowParameters;
class NimUIMenu;
class NimUIWindow;

// The application-wide companion of the window list: it keeps the Window menu of the current menu
// bar in step with the windows, lets F8 hide and bring back the floating windows, and makes a
// dragged window snap to the screen's edges and to its siblings, dragging the windows attached
// below it along. It sits in the application's own side chain while the application runs; the
// move and size broadcasts reach it only from windows it was added to as a listener.
// User-interface thread only.
class NimUIDesktop : public NimUICommander, public NimSys::Listener {
 public:
  // The Window menu is kept only while the setting is greater than 255 and odd.
  static constexpr uint32_t kDefaultWindowMenuSetting = 769;
  // Edges closer than this snap together.
  static constexpr int32_t kSnapDistance = 10;

  // Null while no run uses a desktop.
  static NimUIDesktop* Get();
  // The application counts each run: the first use makes the desktop, the last one deletes it.
  static NimUIDesktop* AddUse();
  static void RemoveUse();
  static int32_t GetUseCount();

  // F8 without modifiers toggles the floating windows; other keys are not taken.
  bool HandleKey(const NimUIKeyRecord& key) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  void SetWindowMenuSetting(uint32_t setting) { mWindowMenuSetting = setting; }
  uint32_t GetWindowMenuSetting() const { return mWindowMenuSetting; }
  // Floating windows with a title first, then the other visible modeless windows, each group
  // sorted by title, a separator between the groups. Without a current menu bar, or with a setting
  // that keeps no Window menu, nothing happens.
  void RebuildWindowMenu();
  // The Window menu the desktop added to the current bar; null when none.
  NimUIMenu* GetWindowMenu() const { return mWindowMenu; }
  // Hides the visible floating windows when none is hidden by the toggle, otherwise shows the ones
  // it hid.
  void ToggleFloatingWindows();
  bool AreFloatingWindowsHidden() const { return mFloatingHidden; }
  bool AreHiddenByKey() const { return mKeyHidden; }

  NimUIWindow* GetTrackedWindow() const { return mTrackedWindow; }
  const std::vector<NimUIRect>& GetSnapRectangles() const { return mSnapRectangles; }
  // The windows that move with a visible window of kind 3: breadth first, every visible window of
  // that kind whose top edge lies on the bottom edge of one already reached and whose left or
  // right edge lies within that one's width.
  static std::vector<NimUIWindow*> CollectAttachedWindows(NimUIWindow* window);

 private:
  NimUIDesktop();
  // Empties its Window menu: the items name windows that may go after the desktop.
  ~NimUIDesktop() override;

  void StartTracking(BroadcastMoveWindowParameters* parameter);
  void SnapAndDrag(BroadcastMoveWindowParameters* parameter);
  void DragOnSize(BroadcastMoveWindowParameters* parameter);
  void StopTracking();
  // The correction along one axis that brings an edge of the rectangle onto an edge of a snap
  // rectangle; kSnapDistance when none is close enough.
  int32_t BestCorrection(const NimUIRect& rect, bool horizontal) const;

  bool mFloatingHidden;
  bool mKeyHidden;
  uint32_t mWindowMenuSetting;
  NimUIMenu* mWindowMenu;
  NimUIWindow* mTrackedWindow;
  std::vector<NimUIRect> mSnapRectangles;
  std::vector<NimUIWindow*> mAttachedWindows;
  NimUIRect mTrackedRect;
  // A move the desktop makes may be reported back while it is still handling the last one.
  bool mHandlingMove;
};
