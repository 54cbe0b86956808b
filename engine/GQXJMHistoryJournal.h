#pragma once

#include <cstdint>
#include <mutex>

class GPathName;

namespace GQXCSoap {
struct GQXCgSoapLogHistory;
}

// The history rows of finished jobs that the logger has not taken yet. A row is written whole,
// one file per row in the folder "History In Progress" of the server's data folder, before the
// job is forgotten. It stays until a LogHistory call that carried it has been answered: the
// logger answers once the row is in its database and stores a row that comes again only once, so
// a row survives the end of the engine or of the logger at any moment and is logged once.
// A power loss: the row of a job that its processor ended is not synced, since the processor's
// record of the job's end is on the disk and stays until the logger took the row, when both go
// together. Each row names its job and its place in the journal, with a digest, so that a row
// file that a power loss tore, or gave the bytes a reused file held before, is told from the row:
// it is set aside and the job finished again from the record.
// Any other row has its bytes synced as it is kept and its name before it goes.
// Rows go out oldest first, one at a time. The file of a row the logger took stays as a hidden
// spare that the next row fills, so that a row costs no new file and no deletion.
//
// The rows go out on the caller's thread, or, once SetSendsInBackground(true), on a sender thread
// of the journal's own that Send wakes; the main loop then never waits for the logger. The
// journal's state is guarded by one lock, which a sending thread never holds across the call.
class GQXJMHistoryJournal {
 public:
  // GException when the row could not go into the folder (its disk full, for one): the row then
  // waits in memory, with the rows kept after it, and goes into the folder, oldest first, as soon
  // as a send finds room. Also when the row cannot be written out at all; it is not kept then.
  static void Keep(int32_t jobID, const GQXCSoap::GQXCgSoapLogHistory& row);
  // Sends the kept rows, oldest first, until one is not taken (at most maxRows in one call);
  // true when none is left. On the caller's thread, also with a sender running.
  static bool SendKept(int maxRows = 200);
  // Has the kept rows sent: wakes the sender, or sends them at once without one.
  static void Send();
  // Starts or ends the sender. At its end it finishes the row at hand and leaves the others kept
  // for the next start.
  static void SetSendsInBackground(bool background);
  // Whether a row of the job is kept (the job was finished by this or an earlier engine). A row
  // on its way to the logger counts as kept until the logger took it, and so does one that waits
  // for room; a torn row whose job's record stands in for it is set aside and does not count.
  static bool HasRowOf(int32_t jobID);
  // The rows kept, those that wait in memory for room among them.
  static int CountKept();
  // The rows that wait in memory for room in the folder.
  static int CountHeld();
  // Whether the logger answered the last row sent with a refusal: it could not store it (its
  // database's disk full, for one), as opposed to taking it or not being reached.
  static bool IsRefused();
  // The folder of the kept rows.
  static GPathName GetFolder();
  // What is kept is read from the folder again at the next use, as the next engine reads it: at
  // the job manager's end, once the sender has ended. Rows that still find no room are given up
  // then; their jobs' records stand in for them.
  static void Forget();
  // While held, no row is taken up for sending nor given up: a caller that finds a job's record
  // of its end and then no row of the job knows that the row did not leave in between.
  static std::unique_lock<std::recursive_mutex> Hold();
};
