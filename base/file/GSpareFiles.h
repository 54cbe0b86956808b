#pragma once

#include <vector>

class GBuffer;
class GPathName;
class GString;

// Records that come and go one after the other in one folder (a row kept until another process
// took it): a file whose name is taken away is kept as a spare under a hidden name and filled
// again for the next record, so that a record costs no new file on the disk and no deletion.

// The hidden spare names ".Spare_<n><extension>", n from 0 to count - 1.
std::vector<GString> GSpareNames(const char* extension, int count);
// Writes the bytes as GWriteFileAtomically does (without replace error 183 when the name is
// taken): the name shows the old file or the whole record, also after a crash. The record fills
// one of the spares (leaf names in the folder, tried in order; one that is not a plain entry is
// passed over) when one stands, else a new file.
// What of a record is on the disk when GWriteFileThroughSpare returns.
enum class GSpareSync {
  // The bytes and the name.
  kBytesAndName,
  // The bytes; the name once the folder is synced (GSyncFolder): a writer of many records syncs
  // their names at once, before anything relies on them surviving a power loss.
  kBytes,
  // Nothing yet: while the system runs the name shows the old file or the whole record (a
  // process may end at any moment), but a power loss may leave it torn or take it. For a record
  // that another one already on the disk stands in for until it has served.
  kNone
};
void GWriteFileThroughSpare(const GPathName& folder, const GString& leaf, const GBuffer& bytes,
                            const std::vector<GString>& spares, bool replace,
                            GSpareSync sync = GSpareSync::kBytesAndName);
// Syncs the names of the folder's entries to the disk.
void GSyncFolder(const GPathName& folder);
// Takes the file's name away as GDeleteFile does; the file stays as the first spare not taken, or
// is deleted when every spare stands. False, and nothing raised, when no file of the name stands:
// a record is often taken away twice, once by each of two paths that may come first.
bool GRetireFileToSpare(const GPathName& folder, const GString& leaf, const std::vector<GString>& spares);
