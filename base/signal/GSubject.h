#pragma once

#include "base/container/GTable.h"

class GObserver;

// Something that observers watch. Subject and observer each keep a list of the other, so that
// either may be destroyed first: each side's destructor leaves no pointer to itself behind.
// Observer lists are not locked; a subject and its observers belong to one thread at a time.
class GSubject {
 public:
  GSubject() = default;
  GSubject(const GSubject&) = delete;
  GSubject& operator=(const GSubject&) = delete;
  virtual ~GSubject();

  // Attaching an observer twice keeps one entry.
  virtual void Attach(GObserver* observer);
  virtual void Detach(GObserver* observer);

  // Calls Update(this, event) on every observer, first attached first. Observers may attach or
  // detach observers meanwhile: none is skipped or called twice. Returns the number of calls.
  int Notify(int event);

  int ObserverCount() const { return mObservers.Count(); }
  bool IsAttached(const GObserver* observer) const;

 protected:
  GTable<GObserver*> mObservers;
};
