#pragma once

#include <cstdint>
#include <memory>

#include "gui/core/NimUIGeometry.h"
#include "gui/dragdrop/NimUIDragActions.h"

class NimUIMimeDataMap;

// What a pane is asked to fill when a drag may start on it (SetupDrag): the data, which makes the
// pane the drag's source, and the actions it allows (copy until the pane says otherwise). The
// point is the press point in the receiving pane's coordinates.
class NimUIDragStartParameter {
 public:
  explicit NimUIDragStartParameter(const NimUIPoint& point);
  NimUIDragStartParameter(const NimUIDragStartParameter&) = delete;
  NimUIDragStartParameter& operator=(const NimUIDragStartParameter&) = delete;
  virtual ~NimUIDragStartParameter();

  void SetActions(int32_t actions) { mActions = actions; }
  int32_t GetActions() const { return mActions; }
  // Takes the map over; the one held before is deleted.
  void SetMimeData(NimUIMimeDataMap* map);
  NimUIMimeDataMap* GetMimeDataMap() const { return mMap.get(); }
  // Hands the map on to the caller.
  NimUIMimeDataMap* TakeMimeDataMap() { return mMap.release(); }
  const NimUIPoint& GetPoint() const { return mPoint; }

 private:
  int32_t mActions;
  std::unique_ptr<NimUIMimeDataMap> mMap;
  NimUIPoint mPoint;
};
