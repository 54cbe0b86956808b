/*
 * Keeps the two lists of a subject and its observers in step: attaching and detaching change both
 * sides, and the destructor clears what is left.
 */
#include "base/signal/GSubject.h"

#include "base/signal/GObserver.h"

GSubject::~GSubject() {
  while (!mObservers.IsEmpty()) {
    GObserver* observer = mObservers.Last();
    mObservers.RemoveAt(mObservers.Count() - 1);
    observer->RemoveSubject(this);
  }
}

void GSubject::Attach(GObserver* observer) {
  if (observer == nullptr) return;
  if (!mObservers.Contains(observer)) mObservers.Append(observer);
  observer->AddSubject(this);
}

void GSubject::Detach(GObserver* observer) {
  if (observer == nullptr) return;
  mObservers.Remove(observer);
  observer->RemoveSubject(this);
}

bool GSubject::IsAttached(const GObserver* observer) const {
  return mObservers.Contains(const_cast<GObserver*>(observer));
}

int GSubject::Notify(int event) {
  int calls = 0;
  // The walk is over the live list, so an observer detached before its turn is neither called nor
  // counted.
  GTableIterator<GObserver*> it(mObservers);
  while (it.Next()) {
    it.Current()->Update(this, event);
    ++calls;
  }
  return calls;
}
