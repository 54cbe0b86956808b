#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class PPosixFolderFd;

// Fills a new file through its descriptor: 0, or the errno value of the failure. It may also
// raise; either way the new file is dropped and the old one stays as it was.
using PPosixFileWriter = std::function<int(int fd)>;

// Puts the file of that name in the folder in place as a whole, so that the name only ever shows
// the old file or the complete new one, also after a crash: the writer fills a hidden temporary
// file ".<name>.<slot>.tmp" beside it (slot 0 to 15, the name cut to 200 bytes there), which is
// synced and renamed to the name, and the folder is synced after it. Every step goes through the
// folder's descriptor and follows no link, so neither a swapped folder path nor a link planted
// under either name redirects the write; a link at the name is replaced itself.
// The file is created with the mode less the umask; a writer that needs an exact mode or another
// owner sets them on the descriptor. With replace an existing file of the name is replaced;
// without, the call fails with EEXIST and that file stays untouched.
// Temporaries left by an interrupted save of the same name are removed once one is in the way
// (its slot is taken); a save that finds the first slot free looks at no other. The temporary of
// a save in progress is locked (flock) until it has its name, which tells the two apart.
// Returns 0, or the errno value of the failure (EINVAL for a name that is not one plain entry,
// EBUSY when sixteen saves of the name are in progress). A failed sync of the folder, once the file
// has its name, is returned with the file left in place: the running system sees it, a power loss
// may take it. Without sync neither the file nor the folder is synced: the name still shows the
// old file or the whole new one to the running system.
int PPosixWriteAtomically(const PPosixFolderFd& folder, const std::string& name, const PPosixFileWriter& writer,
                          unsigned mode, bool replace, bool sync = true);
// The same with the bytes as the content.
int PPosixWriteAtomically(const PPosixFolderFd& folder, const std::string& name, const void* data, size_t size,
                          unsigned mode, bool replace, bool sync = true);

// Renames a complete entry (folder descriptors or AT_FDCWD with the names), over an existing one
// only with replace; without, fails with EEXIST, also on file systems that lack the no-replace
// rename. Returns 0 or the errno value.
int PPosixPlaceFile(int fromFolder, const char* from, int toFolder, const char* to, bool replace);

// Puts the bytes in place under the name as PPosixWriteAtomically does (without replace EEXIST
// when the name is taken), but fills one of the spare files of the folder when one stands, in
// the order given: its inode and blocks are used again instead of a file made now and another
// deleted later. Only a plain file of this user with no other link is taken for a spare, and it
// is locked while it is filled, so two writers never fill one spare. A spare that could not be
// filled (a full disk) stays a spare, never shows under the name, and the failure is returned.
// Without a spare this is PPosixWriteAtomically. With syncFolder false the record's new name is
// not synced to the disk (its bytes are): the caller syncs the folder (PPosixSyncFolder) before
// anything relies on the name surviving a power loss, once for any number of records. With
// syncBytes false nothing is synced (syncFolder is then of no account).
int PPosixWriteThroughSpare(const PPosixFolderFd& folder, const std::string& name, const void* data, size_t size,
                            const std::vector<std::string>& spares, unsigned mode, bool replace,
                            bool syncFolder = true, bool syncBytes = true);
// Syncs the folder's entries to the disk. Returns 0 or the errno value (EINVAL, where the file
// system cannot sync a folder, counts as done).
int PPosixSyncFolder(const PPosixFolderFd& folder);
// Takes the name away as a deletion does, keeping the file under the first spare name not
// taken; deletes it when every spare name is taken. Returns 0 or the errno value.
int PPosixRetireToSpare(const PPosixFolderFd& folder, const std::string& name, const std::vector<std::string>& spares);
