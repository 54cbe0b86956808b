#pragma once

#include <cstdint>
#include <memory>

#include "gui/core/NimUIGeometry.h"

class NimUIDragSourceImp;
class NimUIMimeDataMap;
class NimUIPane;

// Starts a drag of a pane's data and tells the pane how it ended.
class NimUIDragSource {
 public:
  // How far (in pixels, horizontally or vertically) an armed left press must move to start a drag.
  static constexpr double kDragThreshold = 4.0;

  explicit NimUIDragSource(NimUIPane* pane);
  NimUIDragSource(const NimUIDragSource&) = delete;
  NimUIDragSource& operator=(const NimUIDragSource&) = delete;
  virtual ~NimUIDragSource();

  // The platform takes the map over.
  void SetMimeData(NimUIMimeDataMap* map);
  // Runs the drag and answers the performed action (0 without a platform drag source). Press and
  // hold ends; while the drag runs the drag manager names the pane as its source, so that a drop
  // inside this program sees it. The pane's DragFinished gets the action and the pane of this
  // program that took the drop, unless the pane went during the drag.
  int32_t Start(int32_t actions);

  // True when the pointer moved more than the threshold away from the press point.
  static bool IsDragGesture(const NimUIPoint& press, const NimUIPoint& point);
  // Offers a drag to the pressed pane at its local point and, while no pane stores data, to each
  // pane up to the root with the point converted; the first pane that stores data is dragged.
  // False when nobody did (no drag happened); else true with the performed action.
  static bool StartFromPane(NimUIPane* pane, const NimUIPoint& point, int32_t* performed);

  NimUIDragSourceImp* GetImp() const { return mImp.get(); }

 private:
  NimUIPane* mPane;
  std::unique_ptr<NimUIDragSourceImp> mImp;
};
