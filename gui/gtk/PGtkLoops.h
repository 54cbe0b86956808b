#pragma once

#include <gtk/gtk.h>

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
}  // namespace PGtkLoops
