#pragma once

#include <gtk/gtk.h>

#include <exception>
#include <utility>

// The GLib main loops that run on the user-interface thread, innermost last: the application's
// loop and the modal loops nested in it. A quit or an end is queued behind what is already
// pending, as a posted message would be, and acts on the loops running when it comes up.
namespace PGtkLoops {
// Runs a new loop until it is ended or the application quits.
void RunLoop();
// Queues the end of the innermost loop running when it comes up.
void QueueEndInnermost();
// Queues the application's quit: it is reported to the application and every running loop ends.
void QueueQuit();
int CountRunning();
// Events that wait to be handled: input from the display or posted events of the application.
bool EventsWaiting();

// An exception must not unwind through GTK's C code. A handler parks it here instead; every
// running loop ends, and the outermost loop's caller gets it (RunLoop, Flush rethrow it), as it
// would have from the message loop's dispatch.
void ParkException(std::exception_ptr exception);
void RethrowParked();

// Runs a handler of a GTK signal or source, parking what it throws; the answer when it threw.
template <class Handler>
auto Guarded(Handler&& handler, decltype(handler()) whenThrown) -> decltype(handler()) {
  try {
    return std::forward<Handler>(handler)();
  } catch (...) {
    ParkException(std::current_exception());
    return whenThrown;
  }
}

template <class Handler>
void GuardedVoid(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ParkException(std::current_exception());
  }
}
}  // namespace PGtkLoops
