#pragma once

#include <cstdint>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"

// What a processor files of one job, noted as it goes in "Job_<id>.files" of the jobs-in-transit
// folder, so that the engine can gather the files of a job whose processor died before it could
// report them: a name taken in an outcome folder before the library writes it, and the place the
// original is moved to. The engine reads the list when the job ends and removes it.
class GQXCJobFiles {
 public:
  enum Kind : char {
    kProcessed = 'P',  // the processed PDF's name in an output folder
    kReport = 'R',     // a report's name in a report folder
    kOriginal = 'O',   // where the original is being moved
    kReleased = 'X',   // a name given up again, which another job may take from now on
    kTaking = 'T',     // a name about to be taken: removed when found empty, never moved
  };
  struct Entry {
    char mKind = 0;
    GPathName mPath;
  };

  // Starts the list of the job anew, naming the job's file; never raises (an unwritten list only
  // costs the clean-up after a crash).
  static void Begin(int32_t jobID, const GPathName& fileToProcess);
  // Adds one file as one whole record; never raises.
  static void Note(int32_t jobID, Kind kind, const GPathName& path);
  // The files noted for the job and not given up again, when its list names that file to process;
  // false otherwise.
  static bool Read(int32_t jobID, const GPathName& fileToProcess, GTable<Entry>& entries);
  static void Remove(int32_t jobID);
  static GPathName PathOf(int32_t jobID);
};
