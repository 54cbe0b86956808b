/*
 * Checks that subjects and observers keep their lists of each other in step whichever is destroyed
 * first, and that a notification copes with detaching from inside an update. Scopes set the order
 * of destruction, and the counts on the surviving side show whether a pointer was left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/signal/GObserver.h"
#include "base/signal/GSubject.h"

namespace {
class Watcher : public GObserver {
 public:
  using GObserver::Update;
  void Update(GSubject* subject, int event) override {
    events.push_back(event);
    if (onUpdate) onUpdate(subject);
  }
  std::vector<int> events;
  void (*onUpdate)(GSubject*) = nullptr;
};

// Counts the short form only: the default of the long form forwards to it.
class ShortWatcher : public GObserver {
 public:
  using GObserver::Update;
  void Update(GSubject*) override { ++calls; }
  int calls = 0;
};

// The callback is a plain function pointer and cannot capture, so the observer to detach is passed
// through this global, which must be set before Notify.
Watcher* gWatcherToDetach = nullptr;
void DetachWatcher(GSubject* subject) { subject->Detach(gWatcherToDetach); }
}  // namespace

TEST(ObserverTest, EitherSideMayGoFirst) {
  Watcher first;
  Watcher second;
  {
    GSubject subject;
    subject.Attach(&first);
    subject.Attach(&second);
    EXPECT_EQ(1, first.SubjectCount());
    {
      Watcher third;
      subject.Attach(&third);
      EXPECT_EQ(3, subject.ObserverCount());
    }  // the observer goes first and detaches itself
    EXPECT_EQ(2, subject.ObserverCount());
    EXPECT_EQ(2, subject.Notify(7));
  }
  EXPECT_EQ(0, first.SubjectCount());
  EXPECT_EQ(0, second.SubjectCount());
  EXPECT_EQ(std::vector<int>{7}, first.events);
}

TEST(ObserverTest, AttachTwiceKeepsOneEntry) {
  GSubject subject;
  ShortWatcher watcher;
  subject.Attach(&watcher);
  subject.Attach(&watcher);
  EXPECT_EQ(1, subject.ObserverCount());
  EXPECT_EQ(1, watcher.SubjectCount());
  EXPECT_EQ(1, subject.Notify(3));
  EXPECT_EQ(1, watcher.calls);
  subject.Detach(&watcher);
  subject.Detach(&watcher);  // not attached: nothing happens
  EXPECT_FALSE(subject.IsAttached(&watcher));
  EXPECT_EQ(0, watcher.SubjectCount());
  EXPECT_EQ(0, subject.Notify(3));
}

TEST(ObserverTest, ObserverWatchingTwoSubjectsDetachesFromBoth) {
  GSubject a;
  GSubject b;
  {
    // Declared in an inner scope, so the observer is destroyed while both subjects still exist to
    // be checked.
    Watcher watcher;
    a.Attach(&watcher);
    b.Attach(&watcher);
    EXPECT_EQ(2, watcher.SubjectCount());
  }
  EXPECT_EQ(0, a.ObserverCount());
  EXPECT_EQ(0, b.ObserverCount());
}

TEST(ObserverTest, DetachingDuringNotifySkipsNobody) {
  GSubject subject;
  Watcher first;
  Watcher second;
  Watcher third;
  subject.Attach(&first);
  subject.Attach(&second);
  subject.Attach(&third);
  gWatcherToDetach = &second;
  second.onUpdate = &DetachWatcher;  // detaches itself
  // When second removes itself from index 1, third moves from 2 to 1; the iterator still reaches
  // it, giving three calls.
  EXPECT_EQ(3, subject.Notify(1));
  EXPECT_EQ(1u, third.events.size());
  gWatcherToDetach = &third;
  first.onUpdate = &DetachWatcher;  // detaches one that has not been called yet
  // The list is now first and third; first detaches third before its turn, so one call is made.
  EXPECT_EQ(1, subject.Notify(2));
  EXPECT_EQ(1u, third.events.size());
}
