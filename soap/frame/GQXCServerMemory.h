#pragma once

// How a server process keeps the memory of large requests from staying with it. The C library's
// allocator keeps freed memory in per-thread arenas and raises its threshold for mapping large
// blocks as they come and go, so a burst of large requests on many connection threads leaves the
// process holding hundreds of megabytes it no longer uses.
class GQXCServerMemory {
 public:
  // Once per process, before its servers start: few arenas, large blocks always mapped (and
  // unmapped when freed), free memory at the top of the heap given back early.
  static void Configure();
  // Hands the free pages of every arena back to the system; when the last large request ended.
  static void GiveBack();
  // When the last connection of the process has ended: hands free pages back if the arenas hold
  // more than a little free memory; looks at most once a second. Small requests take no room in the
  // budget, so a burst of them (thousands of calls on many threads) would otherwise leave each
  // arena holding what the burst freed.
  static void GiveBackWhenIdle();
};
