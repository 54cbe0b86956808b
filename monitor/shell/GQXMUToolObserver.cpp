#include "monitor/shell/GQXMUToolObserver.h"

#include "base/signal/GSubject.h"

void GQXMUToolObserver::StartObserving() {
  GQXMULazyReceiver::StartObserving();
  // Attach to all first, so an observer that reacts to one tool's event 10 by reading another
  // already hears that one's changes.
  for (GSubject* tool : mTools) tool->Attach(this);
  for (int i = 0; i < mTools.Count(); ++i) Update(mTools[i], kEventAll);
}

void GQXMUToolObserver::StopObserving() {
  GQXMULazyReceiver::StopObserving();
  for (GSubject* tool : mTools) {
    if (Watches(tool)) tool->Detach(this);
  }
}

void GQXMUToolObserver::AddTool(GSubject* tool) {
  if (tool == nullptr) return;
  for (GSubject* known : mTools) {
    if (known == tool) return;
  }
  mTools.Append(tool);
  if (IsObserving()) {
    tool->Attach(this);
    Update(tool, kEventAll);
  }
}
