#pragma once

// Start and stop of the base library's process-wide state: encodings, string tables, file
// kinds, the inter-process names and dispatcher, the progress service, the idle memory trimmer
// and the platform services. Both are counted, so every layer that needs the library calls them
// in pairs: only the first start and the last stop do the work. They run on the main thread,
// before other threads exist and after they have ended.

// Raises the count; the first call runs the start steps. False when the system is too old
// (the count is raised all the same, so a matching stop is still due).
bool GLibraryStartup();
// Lowers the count (never below 0); the call that brings it to 0 runs the stop steps. Always
// ends by purging the allocator's caches.
void GLibraryShutdown();

// The platform services underneath (code-page registry, file-kind describer, process services,
// clipboard, system information, line-end style), counted the same way.
bool GPlatformStartup();
void GPlatformShutdown();

int GGetLibraryStartCount();
// Which life of the library this is: 0 before the first start, then raised by every start from a
// count of 0. The layers above whose state the stop clears (string tables, special folders) start
// again once per life.
int GGetLibraryLife();
int GGetPlatformStartCount();
