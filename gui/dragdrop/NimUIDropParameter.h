#pragma once

#include <cstdint>

#include "gui/core/NimUIGeometry.h"

class NimUIMimeDataMap;
class NimUIPane;

// What a pane gets when data is dropped on it (Drop): the data (not owned), the point in the
// pane's coordinates, the one action that will be reported to the source (move or copy) and the
// pane that started the drag when it started in this program.
class NimUIDropParameter {
 public:
  NimUIDropParameter(NimUIMimeDataMap* map, const NimUIPoint& point, NimUIPane* source, int32_t action)
      : mMap(map), mPoint(point), mAction(action), mSource(source) {}
  virtual ~NimUIDropParameter() = default;

  NimUIMimeDataMap* GetMimeDataMap() const { return mMap; }
  const NimUIPoint& GetPoint() const { return mPoint; }
  int32_t GetAction() const { return mAction; }
  NimUIPane* GetDragSourcePane() const { return mSource; }

 private:
  NimUIMimeDataMap* mMap;
  NimUIPoint mPoint;
  int32_t mAction;
  NimUIPane* mSource;
};
