#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "gui/repeater/NimUIRepeaterImp.h"
#include "gui/repeater/NimUIRepeaterImpFactory.h"
#include "gui/tracker/ClickAndHoldHelperImp.h"

// A repeater's ticks from a GLib timeout on the user-interface thread: the first after the delay,
// then one per period; with no delay a tick happens at once. An idle-only repeater drops a tick
// while input or posted events wait. Periods are whole milliseconds, at least the platform's
// timer minimum of 10 ms.
class PGtkRepeaterImp : public NimUIRepeaterImp {
 public:
  static constexpr int64_t kMinimumMilliseconds = 10;

  explicit PGtkRepeaterImp(NimUIRepeaterBase* owner) : NimUIRepeaterImp(owner) {}
  // A repeater deleted while it still runs must not be ticked afterwards.
  ~PGtkRepeaterImp() override;

  void Start(double firstDelay, double interval, bool idleOnly) override;
  void Stop() override;

  bool IsTiming() const { return mSource != 0; }
  int64_t GetPeriod() const { return mPeriod; }

 private:
  void SetTimer(int64_t milliseconds);
  void Tick();
  static gboolean HandleTimeout(gpointer data);

  guint mSource = 0;
  bool mSkip = false;
  bool mFirst = false;
  int64_t mPeriod = 0;
  // Set while a tick runs: the owner may delete the repeater from its tick.
  bool* mGone = nullptr;
};

// Press-and-hold needs nothing of GTK: the portable helper does the work.
class PGtkClickAndHoldImp : public ClickAndHoldHelperImp {
 public:
  explicit PGtkClickAndHoldImp(ClickAndHoldHelper* helper) : ClickAndHoldHelperImp(helper) {}
  void Hold(NimUIPane*, const NimUIPoint&) override {}
};

class PGtkRepeaterImpFactory : public NimUIRepeaterImpFactory {
 public:
  NimUIRepeaterImp* CreateRepeaterImp(NimUIRepeaterBase* repeater) override { return new PGtkRepeaterImp(repeater); }
  ClickAndHoldHelperImp* CreateClickAndHoldImp(ClickAndHoldHelper* helper) override {
    return new PGtkClickAndHoldImp(helper);
  }
};
