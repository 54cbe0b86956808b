/*
 * Checks when a repeater ticks, which loops an End or a quit ends, how an exception leaves a
 * handler, and what ProcessPendingEvents does while no loop runs. A GLib callback takes a single
 * data pointer, so the tests hand over objects on their own stack, which stay valid because the
 * test is still inside Run or a wait when the callback fires.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/core/NimUIEvent.h"
#include "gui/gtk/PGtkBackEnd.h"
#include "gui/gtk/PGtkLoops.h"
#include "gui/gtk/PGtkRepeaterImp.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/repeater/NimUIRepeaterBase.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
class CountingRepeater : public NimUIRepeaterBase {
 public:
  void Tick() override {
    ++ticks;
    // Must stay the last statement: the object is gone afterwards, and the caller of Tick may not
    // use it either.
    if (deleteOnTick) delete this;
  }
  PGtkRepeaterImp* Imp() const { return dynamic_cast<PGtkRepeaterImp*>(GetRepeaterImp()); }
  int ticks = 0;
  bool deleteOnTick = false;
};

class PGtkLoopsTest : public PGtkTestFixture {};

TEST_F(PGtkLoopsTest, ARepeaterWithoutDelayTicksAtOnceAndOneWithADelayWaitsForItsPeriod) {
  CountingRepeater now;
  // The times are given in seconds and the period is read back in milliseconds: 0.25 gives 250.
  // Without a delay the first tick comes inside Start, before any event is handled.
  now.Imp()->Start(0.0, 0.25, false);
  EXPECT_EQ(1, now.ticks);
  EXPECT_EQ(250, now.Imp()->GetPeriod());

  CountingRepeater later;
  later.Imp()->Start(0.05, 1.0, false);
  EXPECT_EQ(0, later.ticks);
  ASSERT_TRUE(WaitUntil([&] { return later.ticks == 1; }));
  // After the first tick the period takes over.
  EXPECT_TRUE(later.Imp()->IsTiming());
  EXPECT_EQ(1000, later.Imp()->GetPeriod());

  later.Imp()->Stop();
  later.Imp()->Stop();
  EXPECT_FALSE(later.Imp()->IsTiming());
  CountingRepeater never;
  never.Imp()->Stop();
  now.Imp()->Stop();
}

TEST_F(PGtkLoopsTest, AnIdleRepeaterDropsItsTickWhileAPostedEventWaits) {
  // Nothing handles events before Start, so this one is still waiting then, and the tick that
  // would come at once is dropped.
  mApplication->PostEvent(new NimUIEvent(FourCharCode("wait")), [](NimUIEvent*) {});
  CountingRepeater idle;
  idle.Imp()->Start(0.0, 0.01, true);
  EXPECT_EQ(0, idle.ticks);
  Pump();
  ASSERT_TRUE(WaitUntil([&] { return idle.ticks > 0; }));
  idle.Imp()->Stop();
}

TEST_F(PGtkLoopsTest, ARepeaterDeletedByItsOwnTickIsNotTouchedAgain) {
  auto* repeater = new CountingRepeater();
  repeater->deleteOnTick = true;
  repeater->Imp()->Start(0.01, 0.01, false);
  bool later = false;
  // Leaves room for about ten periods of 10 ms, in which a timer that outlived its repeater would
  // reach the deleted object.
  g_timeout_add(
      100,
      [](gpointer data) -> gboolean {
        *static_cast<bool*>(data) = true;
        return G_SOURCE_REMOVE;
      },
      &later);
  EXPECT_TRUE(WaitUntil([&] { return later; }));
}

TEST_F(PGtkLoopsTest, AnEndEndsOnlyTheInnermostLoopAndTheQuitEndsThemAll) {
  struct Run {
    NimUIApplicationModalLoop* outer;
    NimUIApplicationModalLoop* inner;
    std::vector<std::string> order;
  };
  NimUIApplicationModalLoop outer(nullptr);
  NimUIApplicationModalLoop inner(nullptr);
  Run run{&outer, &inner, {}};
  // Inside the outer loop an inner one runs and is ended; the outer loop must run on and handle
  // what is queued after that, until its own end.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* run = static_cast<Run*>(data);
        run->order.push_back("inner runs");
        // End comes before Run and nobody calls it again later, so Run returns only if a loop
        // honours an End it was given before it started.
        run->inner->End();
        run->inner->Run();
        run->order.push_back("inner ended, loops running: " + std::to_string(PGtkLoops::CountRunning()));
        // Queued only after the inner loop has ended, so it can run only if the outer one goes on.
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
              auto* run = static_cast<Run*>(data);
              run->order.push_back("outer runs on");
              run->outer->End();
              return G_SOURCE_REMOVE;
            },
            run, nullptr);
        return G_SOURCE_REMOVE;
      },
      &run, nullptr);
  outer.Run();
  EXPECT_EQ((std::vector<std::string>{"inner runs", "inner ended, loops running: 1", "outer runs on"}), run.order);
  EXPECT_EQ(0, PGtkLoops::CountRunning());

  // The quit ends a loop with another one nested in it, and the application hears of it.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        // No End is called here: the quit alone must bring back the inner Run and then the outer
        // one.
        NimUIApplication::Get()->Quit();
        static_cast<NimUIApplicationModalLoop*>(data)->Run();
        return G_SOURCE_REMOVE;
      },
      &inner, nullptr);
  outer.Run();
  EXPECT_TRUE(mApplication->IsQuitting());
  EXPECT_EQ(0, PGtkLoops::CountRunning());
}

TEST_F(PGtkLoopsTest, WhatAHandlerThrowsComesOutOfTheLoopInsteadOfThroughGtk) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer) -> gboolean {
        // An exception must not unwind through GTK's C frames. GuardedVoid keeps it from leaving
        // the callback, and the loop then ends without an End and throws it from Run.
        PGtkLoops::GuardedVoid([] { throw std::runtime_error("from a handler"); });
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
  NimUIApplicationModalLoop loop(nullptr);
  EXPECT_THROW(loop.Run(), std::runtime_error);
  // The exception comes out once; nothing of it may be left for Flush to throw.
  EXPECT_NO_THROW(PGtkBackEnd::Flush());
}
}  // namespace

namespace {
TEST_F(PGtkLoopsTest, WorkOutsideOfTheLoopHasAShownWindowDrawnAndPostedEventsRunWhenItAsks) {
  // As a splash screen's wait: no loop runs, only the application's own handling of what waits.
  auto* window = new NimUIWindow(0x309, FourCharCode("spla"));
  window->SetContentSize(300, 200);
  GtkWidget* widget = GTK_WIDGET(PGtkWindowImp::FromWindow(window)->GetGtkWindow());
  bool drawn = false;
  g_signal_connect_after(widget, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) {
                           *static_cast<bool*>(data) = true;
                           return FALSE;
                         }),
                         &drawn);
  int handled = 0;
  mApplication->PostEvent(new NimUIEvent(FourCharCode("test")), [&](NimUIEvent*) { ++handled; });
  window->Show();
  const gint64 deadline = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
  while (!(drawn && handled == 1) && g_get_monotonic_time() < deadline) {
    // This call alone has to get the window drawn and the posted event handled; it is repeated
    // until both happened or 20 seconds have passed.
    mApplication->ProcessPendingEvents();
    g_usleep(2000);
  }
  EXPECT_TRUE(gtk_widget_get_mapped(widget));
  EXPECT_TRUE(drawn);
  EXPECT_EQ(1, handled);
  EXPECT_EQ(0, PGtkLoops::CountRunning());
}
}  // namespace
