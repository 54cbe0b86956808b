#pragma once

#include <string>

// A folder that holds files of one user alone (inter-process objects, debug files, trace
// settings). It is made with mode 0700 when missing and then refused unless it is a real folder,
// not a link, owned by the user and closed to everyone else: another user could have made it
// first (under /tmp anyone can) or put a link there, and then what the user keeps in it would be
// open to others, or what they planted in it would be read as the user's own.
//
// Raises GCustomException with the text "<what> <path> <reason>", the reason being one of "cannot
// be made: <system text>", "cannot be read", "is not a folder", "belongs to another user" and "is
// open to other users".
void GMakePrivateFolder(const std::string& path, const char* what);
// The same check without making the folder: false when nothing is there.
bool GCheckPrivateFolder(const std::string& path, const char* what);
