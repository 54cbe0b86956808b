#pragma once

class GPathName;

// Whether a user may read, write or execute a file or folder, from its mode bits and the
// system's access check. Each out pointer may be null when that answer is not wanted. The
// checks run under an error-context frame for the path; a path that cannot be examined raises
// PWin32SystemException with the system's error.

// Trustees: the file's owner (its owner bits), everyone (the bits for others) and the user of
// the calling thread (the system's access check, which knows groups, access lists and the
// rights of root). Any other code raises PWin32SystemException 0x80004005.
constexpr int kTrusteeOwner = 1;
constexpr int kTrusteeEveryone = 7;
constexpr int kTrusteeCurrentUser = 8;

void GGetAccess(const GPathName& path, int trustee, bool* read, bool* write, bool* execute);
// GGetAccess of the file a link points to.
void GCheckAccess(const GPathName& path, int trustee, bool* read, bool* write, bool* execute);
// False for a read-only file (no write bit at all), whoever asks, root included; otherwise
// whether the current user may write it. A missing path raises.
bool GIsWritable(const GPathName& path);
