#pragma once

class GPathName;
class GQXCDataString;
template <class T>
class GTable;

// The back-up files of the central log in "Logs In Progress" of the server folder, one message
// each, shared by every process of the machine. A file appears under its final name only when it
// is complete, so a replay running in another process never reads a half-written one.
class GQXCLogBackupFiles {
 public:
  static GPathName GetFolder();
  // Writes the message into a new file "Log <program><pid> NNNN.log"; raises GException when no
  // file could be made or written (40063 when every number is taken).
  static void Store(const GQXCDataString& message);
  // The back-up files in the folder's listing order, then those given back from the claims of
  // replays whose processes ended; none when the folder does not exist.
  static void List(GTable<GPathName>& files);
  // Reads the file's message; false when its content is not a stored message. Raises GException
  // when the file cannot be read.
  static bool Read(const GPathName& file, GQXCDataString& message);
  // False when the file could not be removed.
  static bool Remove(const GPathName& file);
  // Takes the file for one replay before it is read: renames it to a hidden name of its own with
  // the replaying process's id, never over an existing one, so that two replays at once (in one
  // process or two) never send one message twice. False when the file is gone (another replay
  // took it) or cannot be renamed. A claim whose process has ended is given back by List.
  static bool Claim(const GPathName& file, GPathName& claimed);
  // Gives a claimed file back under its own name, for a later replay; false when that failed.
  static bool Unclaim(const GPathName& claimed, const GPathName& file);
};
