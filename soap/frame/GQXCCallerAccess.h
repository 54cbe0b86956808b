#pragma once

#include <string>
#include <vector>

class GPathName;
struct soap;

// What a caller may make a server do with a path it names: only what the caller could do to
// that path itself. A served operation that reads, writes, moves or deletes in a caller-named
// place checks it here first, with the user id of the connection and that user's groups.
//
// The path is walked from "/" one component at a time by descriptor (O_PATH, O_NOFOLLOW, fstat):
// every folder on the way must grant the user search, no component may be a link, "." and ".."
// are refused, and the last one must grant the wanted rights. The rights are read from the owner,
// group and other bits as the kernel reads them (owner bits for the owner, group bits for a
// member of the file's group, other bits for the rest); access control lists are not consulted.
// The server's own account and root are not restricted; nor is a call the process makes itself
// (no connection on the thread).
enum : int {
  kGQXCSearch = 1,
  kGQXCWrite = 2,
  kGQXCRead = 4,
  // Taking other users' files out of a folder: in a folder with the sticky bit (such as /tmp) only
  // its owner may, so the user must own such a folder.
  kGQXCTake = 8,
  // The last component may be missing: the server would make it, so the nearest folder that
  // exists must grant the user write and search instead.
  kGQXCMayBeMissing = 16,
};

// The user's primary group and every group it belongs to; only the user id's own group (none)
// when the user database does not know the user.
std::vector<long> GQXCUserGroups(long user);

// Whether the user with the groups may use the path with the rights (kGQXC... bits); on false,
// outWhy says why in a short English text.
bool GQXCUserMayUse(long user, const std::vector<long>& groups, const std::string& path, int rights,
                    std::string& outWhy);

// Whether the connection the calling thread serves is of a caller whose rights are judged: not a
// call of the process itself, root or the server's own account.
bool GQXCCallerIsRestricted();

// Whether the caller of the connection the calling thread serves may use the path.
bool GQXCCallerMayUse(const std::string& path, int rights, std::string& outWhy);
bool GQXCCallerMayUse(const GPathName& path, int rights, std::string& outWhy);

// Refuses a served operation for a path its caller may not use: writes a line to the central log
// and answers a sender fault "<operation>: access to <path> is refused: <why>".
int GQXCRefusePath(soap* context, const char* operation, const std::string& path, const std::string& why);
