#pragma once

// Opens the file of that leaf name in the folder for appending, as a file of this user's alone.
// Log and dump files often lie in a folder that someone else may write to as well (a support
// dump's folder is named by a caller), where a link, a pipe, a hard link to another file or a
// file planted in advance could take the writes. So a missing file is created exclusively with
// mode 0600; an existing one is opened without following a link in its name and without waiting
// for a reader, and taken only when it is a regular file with one name that this user owns; its
// rights are narrowed to the owner's. Returns the descriptor, or -1 with errno set (EPERM for a
// file that is not ours to append to).
int PPosixOpenOwnFileForAppend(int folderFd, const char* name);
