#include <grp.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "soap/frame/GQXCPeerCheck.h"

namespace {

bool IsOwnOrRoot(long user) { return user == 0 || user == static_cast<long>(::geteuid()); }

// Copies the address and port of an IPv4 or IPv6 socket address into the kernel's socket id form.
bool ToSockId(const sockaddr_storage& address, __be32* addressWords, __be16& port) {
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    std::memcpy(addressWords, &in.sin_addr, sizeof in.sin_addr);
    port = in.sin_port;
    return true;
  }
  if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    std::memcpy(addressWords, &in6.sin6_addr, sizeof in6.sin6_addr);
    port = in6.sin6_port;
    return true;
  }
  return false;
}

// The owner of the client's end of a TCP connection on this machine. SO_PEERCRED carries no
// credentials for TCP, so the kernel's socket table is asked for the socket whose own address is
// the peer's and whose remote address is ours, which is the client's socket.
bool TcpPeerUser(int socket, int family, long& user) {
  sockaddr_storage local{};
  sockaddr_storage peer{};
  socklen_t localLength = sizeof local;
  socklen_t peerLength = sizeof peer;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
      ::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
    return false;

  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST;
  message.request.sdiag_family = static_cast<__u8>(family);
  message.request.sdiag_protocol = IPPROTO_TCP;
  message.request.idiag_states = ~0u;
  message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  if (!ToSockId(peer, message.request.id.idiag_src, message.request.id.idiag_sport) ||
      !ToSockId(local, message.request.id.idiag_dst, message.request.id.idiag_dport))
    return false;

  const int diag = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (diag < 0) return false;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  bool found = false;
  if (::sendto(diag, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
      static_cast<ssize_t>(sizeof message)) {
    alignas(nlmsghdr) char answer[8192];
    const ssize_t got = ::recv(diag, answer, sizeof answer, 0);
    if (got > 0) {
      const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
      if (NLMSG_OK(header, static_cast<unsigned>(got)) && header->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
          header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        const auto* socketInfo = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
        user = static_cast<long>(socketInfo->idiag_uid);
        found = true;
      }
    }
  }
  ::close(diag);
  return found;
}

bool PeerUser(int socket, long& user) {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
  if (local.ss_family == AF_INET || local.ss_family == AF_INET6) return TcpPeerUser(socket, local.ss_family, user);
  if (local.ss_family != AF_UNIX) return false;
  ucred credentials{};
  length = sizeof credentials;
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
    return false;
  user = static_cast<long>(credentials.uid);
  return true;
}

}  // namespace

bool GQXCPeerCheck::IsPeerAllowed(int socket, long& peerUser) {
  peerUser = kUnknownUser;
  if (!PeerUser(socket, peerUser)) {
    peerUser = kUnknownUser;
    return false;
  }
  return IsOwnOrRoot(peerUser) || IsUserAllowed(peerUser);
}

bool GQXCPeerCheck::IsGroupMember(long user, const std::string& group) {
  std::vector<char> scratch(16384);
  struct group groupEntry {};
  struct group* foundGroup = nullptr;
  if (::getgrnam_r(group.c_str(), &groupEntry, scratch.data(), scratch.size(), &foundGroup) != 0 ||
      foundGroup == nullptr)
    return false;
  const gid_t administrators = foundGroup->gr_gid;

  std::vector<char> userScratch(16384);
  struct passwd userEntry {};
  struct passwd* foundUser = nullptr;
  if (::getpwuid_r(static_cast<uid_t>(user), &userEntry, userScratch.data(), userScratch.size(), &foundUser) != 0 ||
      foundUser == nullptr)
    return false;
  if (foundUser->pw_gid == administrators) return true;
  int count = 64;
  std::vector<gid_t> groups(count);
  if (::getgrouplist(foundUser->pw_name, foundUser->pw_gid, groups.data(), &count) < 0) {
    groups.resize(count);
    if (::getgrouplist(foundUser->pw_name, foundUser->pw_gid, groups.data(), &count) < 0) return false;
  }
  for (int i = 0; i < count; ++i)
    if (groups[i] == administrators) return true;
  return false;
}
