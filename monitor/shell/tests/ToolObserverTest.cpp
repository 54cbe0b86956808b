/*
 * Checks that an observer attaches to its listed tools only between start and stop. Real subjects
 * send the events, and a small recorder keeps each update as a pair of subject and event, so a
 * test can compare what arrived and in which order. The last two tests let either side be
 * destroyed first.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/signal/GSubject.h"
#include "monitor/shell/GQXMUToolObserver.h"

namespace {

class RecordingObserver : public GQXMUToolObserver {
 public:
  void Update(GSubject* subject, int event) override { seen.emplace_back(subject, event); }
  std::vector<std::pair<GSubject*, int>> seen;
};

TEST(ToolObserverTest, AttachesOnlyWhileObservingAndFillsItselfOnStart) {
  GSubject a, b;
  RecordingObserver observer;
  observer.AddTool(&a);
  observer.AddTool(&b);
  observer.AddTool(&a);  // listed once
  EXPECT_EQ(observer.ToolCount(), 2);
  EXPECT_EQ(a.ObserverCount(), 0);

  a.Notify(12);
  EXPECT_TRUE(observer.seen.empty());

  observer.StartObservingIfNeeded();
  observer.StartObservingIfNeeded();  // the flag keeps a second start from attaching again
  // One event 10 per listed tool, in the order of adding: two entries, not four. The ASSERT guards
  // the indexing below.
  ASSERT_EQ(observer.seen.size(), 2u);
  EXPECT_EQ(observer.seen[0], std::make_pair(static_cast<GSubject*>(&a), 10));
  EXPECT_EQ(observer.seen[1], std::make_pair(static_cast<GSubject*>(&b), 10));

  b.Notify(13);
  EXPECT_EQ(observer.seen.back(), std::make_pair(static_cast<GSubject*>(&b), 13));

  observer.StopObservingIfNeeded();
  EXPECT_EQ(a.ObserverCount(), 0);
  EXPECT_EQ(b.ObserverCount(), 0);
  observer.seen.clear();
  a.Notify(11);
  EXPECT_TRUE(observer.seen.empty());
}

TEST(ToolObserverTest, ToolAddedWhileObservingIsAttachedAndToldAtOnce) {
  GSubject a, late;
  RecordingObserver observer;
  observer.AddTool(&a);
  observer.StartObserving();
  // Drops the event 10 recorded for a at the start, so the single entry checked below must come
  // from late.
  observer.seen.clear();
  observer.AddTool(&late);
  ASSERT_EQ(observer.seen.size(), 1u);
  EXPECT_EQ(observer.seen[0].first, &late);
  EXPECT_EQ(observer.seen[0].second, 10);
  EXPECT_TRUE(late.IsAttached(&observer));
}

TEST(ToolObserverTest, ToolDestroyedFirstIsPassedOver) {
  GSubject kept;
  RecordingObserver observer;
  {
    // Dies at the end of this block while still listed, so StopObserving must skip it and still
    // detach from kept.
    GSubject gone;
    observer.AddTool(&gone);
    observer.AddTool(&kept);
    observer.StartObserving();
  }
  observer.StopObserving();
  EXPECT_EQ(kept.ObserverCount(), 0);
}

TEST(ToolObserverTest, ObserverDestroyedFirstLeavesNoEntry) {
  GSubject kept;
  {
    // Leaves scope without StopObserving, so its destruction alone has to detach it.
    RecordingObserver observer;
    observer.AddTool(&kept);
    observer.StartObserving();
    EXPECT_EQ(kept.ObserverCount(), 1);
  }
  EXPECT_EQ(kept.ObserverCount(), 0);
  EXPECT_EQ(kept.Notify(10), 0);
}

}  // namespace
