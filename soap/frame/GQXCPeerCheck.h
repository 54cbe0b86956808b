#pragma once

#include <string>

// Who may talk to a server of this system. The servers listen on the loopback address only, but
// every local user can reach that, so a connection is served only when the peer's user id is the
// server's own, root's, or that of a member of the administrators' group configured for the
// installation (QX_ADMIN_GROUP, by name; none when unset). For a TCP connection the peer's user is
// the owner of the client's socket as the kernel's socket table records it (SO_PEERCRED only
// describes Unix-domain peers). A client asks the same of the server it connected to before it
// sends anything, since a port of the system may have been taken first by another local user.
class GQXCPeerCheck {
 public:
  static constexpr long kUnknownUser = -1;

  // The group by name; empty: no group, only the server's own user and root.
  static void SetAdministratorsGroup(const std::string& name);
  static std::string GetAdministratorsGroup();

  // Whether the peer of an accepted loopback connection may be served; peerUser receives the
  // peer's user id, or kUnknownUser when the system cannot tell (such a peer is refused).
  static bool IsPeerAllowed(int socket, long& peerUser);
  // As above; peerSocket receives the inode of the client's socket (0 when unknown), which names
  // the peer's process for IsPeerProcess.
  static bool IsPeerAllowed(int socket, long& peerUser, unsigned long& peerSocket);
  // Whether the process is the peer of a connection whose client socket has that inode: it holds
  // that socket among its descriptors. The descriptors of another user's process are hidden from
  // a server that is not root; such a process counts when both its real and its effective user
  // are the peer's user. A process that has ended, or one with more descriptors than are worth
  // looking through, does not.
  static bool IsPeerProcess(int processID, unsigned long peerSocket, long peerUser);
  static bool IsUserAllowed(long user);
  // Whether the listening end behind a connection this process made belongs to an allowed user;
  // serverUser receives that user id, or kUnknownUser when the system cannot tell.
  static bool IsServerAllowed(int socket, long& serverUser);
  // Whether the kernel's socket table can name the owners of this server's connections: it must
  // know the listening socket and report this process's user for it.
  static bool CanIdentifyPeers(int listeningSocket);
  // Who listens on the loopback port, for a message: "process 1234 (name)" when the process is
  // one this user may look at, "a process of user <name>" when only its owner is known, empty
  // when nobody listens or the system cannot tell.
  static std::string DescribeListener(int port);

 private:
  static bool IsGroupMember(long user, const std::string& group);
};
