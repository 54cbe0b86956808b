/*
 * Turns a GLib timeout into owner ticks: Start arms a source, its callback runs Tick, and Tick
 * calls the owner. mSource is the armed source's id, 0 for none. The owner may stop, restart or
 * delete the repeater inside its tick, so the callback checks before touching members again.
 */
#include "gui/gtk/PGtkRepeaterImp.h"

#include <algorithm>

#include "gui/gtk/PGtkLoops.h"
#include "gui/repeater/NimUIRepeaterBase.h"

PGtkRepeaterImp::~PGtkRepeaterImp() {
  if (mGone != nullptr) *mGone = true;
  Stop();
}

void PGtkRepeaterImp::Start(double firstDelay, double interval, bool idleOnly) {
  Stop();
  mSkip = idleOnly;
  mPeriod = static_cast<int64_t>(interval * 1000.0);
  const int64_t delay = static_cast<int64_t>(firstDelay * 1000.0);
  if (delay != 0) {
    mFirst = true;
    SetTimer(delay);
    return;
  }
  mFirst = false;
  // Armed before the immediate tick, so that a tick calling Stop finds a source to remove.
  SetTimer(mPeriod);
  Tick();
}

void PGtkRepeaterImp::Stop() {
  if (mSource == 0) return;
  g_source_remove(mSource);
  mSource = 0;
}

void PGtkRepeaterImp::SetTimer(int64_t milliseconds) {
  const guint period = static_cast<guint>(std::max(kMinimumMilliseconds, milliseconds));
  mSource = g_timeout_add_full(G_PRIORITY_DEFAULT, period, HandleTimeout, this, nullptr);
}

void PGtkRepeaterImp::Tick() {
  // A first tick dropped here leaves mFirst set, and the delay repeats until one gets through.
  if (mSkip && PGtkLoops::EventsWaiting()) return;
  if (mFirst) {
    mFirst = false;
    Stop();
    SetTimer(mPeriod);
  }
  GetOwner()->Tick();
}

gboolean PGtkRepeaterImp::HandleTimeout(gpointer data) {
  auto* self = static_cast<PGtkRepeaterImp*>(data);
  const guint source = self->mSource;
  bool gone = false;
  self->mGone = &gone;
  PGtkLoops::GuardedVoid([&] { self->Tick(); });
  if (gone) return G_SOURCE_REMOVE;
  self->mGone = nullptr;
  // The tick may have stopped or restarted the timer; only the timer still set goes on.
  return self->mSource == source && source != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}
