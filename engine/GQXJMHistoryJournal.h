#pragma once

#include <cstdint>

namespace GQXCSoap {
struct GQXCgSoapLogHistory;
}

// The history rows of finished jobs that the logger has not taken yet. A row is written whole
// and synced, one file per row in the folder "History In Progress" of the server's data folder,
// before the job is forgotten, and stays until a LogHistory call that carried it has been
// answered: the logger answers once the row is in its database and stores a row that comes again
// only once, so a row survives the end of the engine or of the logger at any moment and is logged
// once. Rows go out oldest first. Main thread only.
class GQXJMHistoryJournal {
 public:
  // GException when the row cannot be written.
  static void Keep(int32_t jobID, const GQXCSoap::GQXCgSoapLogHistory& row);
  // Sends the kept rows, oldest first, until one is not taken (at most maxRows in one call);
  // true when none is left.
  static bool SendKept(int maxRows = 200);
  // Whether a row of the job is kept (the job was finished by this or an earlier engine).
  static bool HasRowOf(int32_t jobID);
  static int CountKept();
};
