#pragma once

#include "base/container/GTable.h"

class GSubject;

// Watches subjects. The default Update(subject, event) forwards to Update(subject), which does
// nothing; derived observers override either. The destructor detaches from every subject.
class GObserver {
 public:
  GObserver() = default;
  GObserver(const GObserver&) = delete;
  GObserver& operator=(const GObserver&) = delete;
  virtual ~GObserver();

  virtual void Update(GSubject* subject, int event);
  virtual void Update(GSubject* subject);

  int SubjectCount() const { return mSubjects.Count(); }
  // Whether the subject holds this observer now; asks only this side, so the subject may be gone.
  bool Watches(const GSubject* subject) const {
    for (const GSubject* held : mSubjects) {
      if (held == subject) return true;
    }
    return false;
  }

 private:
  friend class GSubject;
  // Kept by GSubject::Attach and Detach; a subject is recorded once.
  void AddSubject(GSubject* subject);
  void RemoveSubject(GSubject* subject);

  GTable<GSubject*> mSubjects;
};
