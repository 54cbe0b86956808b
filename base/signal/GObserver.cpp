#include "base/signal/GObserver.h"

#include "base/signal/GSubject.h"

GObserver::~GObserver() {
  while (!mSubjects.IsEmpty()) {
    GSubject* subject = mSubjects.Last();
    int count = mSubjects.Count();
    subject->Detach(this);
    // A subject whose Detach does not reach RemoveSubject must not keep this loop going.
    if (mSubjects.Count() == count && mSubjects.Last() == subject) mSubjects.RemoveAt(count - 1);
  }
}

void GObserver::Update(GSubject* subject, int) { Update(subject); }

void GObserver::Update(GSubject*) {}

void GObserver::AddSubject(GSubject* subject) {
  if (!mSubjects.Contains(subject)) mSubjects.Append(subject);
}

void GObserver::RemoveSubject(GSubject* subject) { mSubjects.Remove(subject); }
