#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIMimeDataMap;
class NimUIPane;

// What a pane gets while data is dragged over it (DragEnter, DragOver): the offered data (not
// owned), the pointer in the pane's coordinates, the pane that started the drag when it started
// in this program, and the actions the source allows, which the pane may narrow.
class NimUIDragParameter {
 public:
  NimUIDragParameter(NimUIMimeDataMap* map, const NimUIPoint& point, NimUIPane* source, int32_t actions)
      : mMap(map), mPoint(point), mSource(source), mActions(actions) {}
  virtual ~NimUIDragParameter() = default;

  NimUIMimeDataMap* GetMimeDataMap() const { return mMap; }
  const NimUIPoint& GetPoint() const { return mPoint; }
  NimUIPane* GetDragSourcePane() const { return mSource; }
  int32_t GetActions() const { return mActions; }
  // Keeps only the actions in the mask; true when one remains.
  bool RestrictActions(int32_t mask) {
    mActions &= mask;
    return mActions != 0;
  }

 private:
  NimUIMimeDataMap* mMap;
  NimUIPoint mPoint;
  NimUIPane* mSource;
  int32_t mActions;
};
