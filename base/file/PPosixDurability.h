#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Every sync of the file layer goes through these two calls, so that what a sync reports is
// judged in one place, and a test can stand for a disk that fails them.

// Syncs the file's bytes to the disk. Returns 0 or the errno value.
int PPosixSyncFile(int fd);
// Syncs the names of the folder's entries to the disk. Returns 0 or the errno value; EINVAL, a file
// system that cannot sync a folder at all, counts as done, since nothing more can be had from it.
int PPosixSyncFolderEntries(int folderFd);

// What a power loss can leave of a file given its name without a sync of its bytes: the rename may
// reach the disk before they do (an overwrite of blocks the file holds is ordered before nothing).
enum class PPosixLostBytes {
  kNone,
  // None of the new bytes: the file shows what it held before (for a spare, its earlier record;
  // for a new file, nothing).
  kAll,
  // Only the first half of the new bytes, over whatever the file held.
  kHalf
};

// Faults a test makes the layer meet, in the test's own process. No program sets them, and nothing
// a program reads from outside (its command line, its environment, its files) reaches them.
struct PPosixDurabilityFaults {
  // The errno value the sync of the descriptor fails with, 0 to sync; folder tells a folder's
  // sync from a file's.
  std::function<int(int fd, bool folder)> syncError;
  // What of the bytes of an unsynced write reaches the file that the entry of that name gets.
  std::function<PPosixLostBytes(const std::string& name)> lostBytes;
};
// Replaces the faults; an empty set ends them.
void PPosixSetDurabilityFaults(PPosixDurabilityFaults faults);
// How many of the size bytes of an unsynced write of the name reach its file.
size_t PPosixBytesThatReachTheFile(const std::string& name, size_t size);
