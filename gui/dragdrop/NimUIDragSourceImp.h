#pragma once

#include <cstdint>

class NimUIMimeDataMap;
class NimUIPane;

// The platform side of a drag that starts in this program.
class NimUIDragSourceImp {
 public:
  explicit NimUIDragSourceImp(NimUIPane* pane) : mPane(pane) {}
  NimUIDragSourceImp(const NimUIDragSourceImp&) = delete;
  NimUIDragSourceImp& operator=(const NimUIDragSourceImp&) = delete;
  // Deletes a map still waiting for a drag.
  virtual ~NimUIDragSourceImp() = default;

  // Takes the map over as the data of the next drag; a different map held before is deleted,
  // the same one again changes nothing.
  virtual void SetMimeData(NimUIMimeDataMap* map) = 0;
  // Runs the platform's modal drag with the waiting map and the allowed actions, releases the map
  // and answers the action performed: copy or move when the data was dropped with that effect, 0
  // when the drag was cancelled or refused. The source pane hears of the end from NimUIDragSource.
  virtual int32_t DoDrag(int32_t actions) = 0;

  NimUIPane* GetPane() const { return mPane; }

 private:
  NimUIPane* mPane;
};
