#pragma once

#include <cstdint>
#include <memory>

#include "gui/core/NimUIGeometry.h"

class NimUIMimeDataMap;
class NimUIPane;

// The receiving side of a drag over one pane, as every platform drop target must behave: it turns
// the platform's enter, over, leave and drop into the pane's DragEnter, DragOver, DragLeave and
// Drop, chooses the action shown to the user and reported to the source, and asks the pane to
// scroll while data hovers over it. Points are in the pane's local coordinates; times are the
// process clock in milliseconds. Each call answers the action to show or report (0 for none).
class NimUIDropTarget {
 public:
  // Auto-scroll requests come at most once per this many milliseconds.
  static constexpr uint32_t kAutoScrollInterval = 50;

  NimUIDropTarget(NimUIPane* pane, uint32_t now);
  NimUIDropTarget(const NimUIDropTarget&) = delete;
  NimUIDropTarget& operator=(const NimUIDropTarget&) = delete;
  virtual ~NimUIDropTarget();

  // Copy when Control is held and copy is allowed; else move when allowed; else copy when
  // allowed; else none.
  static int32_t ChooseAction(int32_t actions, uint32_t modifiers);

  // Takes over the map of the dragged data, which lives until the drag leaves or drops.
  int32_t DragEnter(NimUIMimeDataMap* map, const NimUIPoint& point, int32_t allowed, uint32_t modifiers);
  int32_t DragOver(const NimUIPoint& point, int32_t allowed, uint32_t modifiers, uint32_t now);
  void DragLeave();
  // The pane's DragOver decides once more whether it still wants the data; when it does, the drag
  // manager records the pane as the one that took the drop and the pane's Drop runs with the
  // chosen action. A refused Drop reports none.
  int32_t Drop(const NimUIPoint& point, int32_t allowed, uint32_t modifiers);

  NimUIPane* GetPane() const { return mPane; }
  NimUIMimeDataMap* GetMimeDataMap() const { return mMap.get(); }

 private:
  NimUIPane* mPane;
  std::unique_ptr<NimUIMimeDataMap> mMap;
  uint32_t mLastAutoScroll;
};
