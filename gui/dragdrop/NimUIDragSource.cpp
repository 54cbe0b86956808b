/*
 * Carries a drag from the pressed pane to its end. StartFromPane looks for a pane with data, hands
 * that data to a temporary source and runs Start, which blocks in the platform's modal drag. The
 * source and drop panes are passed through the shared drag manager, so Start sets them up before
 * the drag and clears the source pane afterwards.
 */
#include "gui/dragdrop/NimUIDragSource.h"

#include <algorithm>
#include <cmath>

#include "gui/cursor/NimUIDragManager.h"
#include "gui/dragdrop/NimUIDragSourceImp.h"
#include "gui/dragdrop/NimUIDragStartParameter.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUITransferImpFactory.h"
#include "gui/pane/NimUIPane.h"
#include "gui/tracker/ClickAndHoldHelper.h"

NimUIDragSource::NimUIDragSource(NimUIPane* pane)
    : mPane(pane), mImp(NimUITransferImpFactory::Get()->CreateDragSourceImp(this, pane)) {}

NimUIDragSource::~NimUIDragSource() = default;

void NimUIDragSource::SetMimeData(NimUIMimeDataMap* map) {
  if (mImp != nullptr) {
    mImp->SetMimeData(map);
  } else {
    delete map;
  }
}

int32_t NimUIDragSource::Start(int32_t actions) {
  if (mImp == nullptr) return 0;
  ClickAndHoldHelper::Instance()->Cancel();
  NimUIDragManager* manager = NimUIDragManager::Get();
  // Clears the result of the previous drag, so DragFinished cannot be told of an old drop pane.
  manager->SetLastDropPane(nullptr);
  manager->SetDragSourcePane(mPane);
  const int32_t performed = mImp->DoDrag(actions);
  // The manager forgets a pane that is deleted, so a source pane that went during the modal drag
  // is no longer named here.
  if (mPane != nullptr && manager->GetDragSourcePane() == mPane) {
    mPane->DragFinished(performed, manager->GetLastDropPane());
  }
  manager->SetDragSourcePane(nullptr);
  return performed;
}

bool NimUIDragSource::IsDragGesture(const NimUIPoint& press, const NimUIPoint& point) {
  // The larger of the two distances counts: moving 3 both ways or exactly 4 is no drag, 5 one way
  // is.
  return std::max(std::fabs(point.v - press.v), std::fabs(point.h - press.h)) > kDragThreshold;
}

bool NimUIDragSource::StartFromPane(NimUIPane* pane, const NimUIPoint& point, int32_t* performed) {
  NimUIPoint local = point;
  for (NimUIPane* candidate = pane; candidate != nullptr; candidate = candidate->GetSuperPane()) {
    NimUIDragStartParameter start(local);
    candidate->SetupDrag(&start);
    if (start.GetMimeDataMap() != nullptr) {
      NimUIDragSource source(candidate);
      // Taking the map releases it from the start parameter, which would otherwise delete it too.
      source.SetMimeData(start.TakeMimeDataMap());
      const int32_t action = source.Start(start.GetActions());
      if (performed != nullptr) *performed = action;
      return true;
    }
    NimUIPane* super = candidate->GetSuperPane();
    if (super != nullptr) local = super->RootToLocal(candidate->LocalToRoot(local));
  }
  return false;
}
