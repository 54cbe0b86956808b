#include <grp.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "soap/frame/GQXCPeerCheck.h"

namespace {

bool IsOwnOrRoot(long user) { return user == 0 || user == static_cast<long>(::geteuid()); }

// One end of a TCP connection as the kernel's socket table names it.
struct Endpoint {
  __be32 address[4] = {0, 0, 0, 0};
  __be16 port = 0;
};

// What the socket table says about one socket.
struct TableEntry {
  inet_diag_sockid id{};
  unsigned state = 0;
  long user = GQXCPeerCheck::kUnknownUser;
  unsigned inode = 0;
};

enum class Lookup { kFound, kNotFound, kUnavailable };

bool ToEndpoint(const sockaddr_storage& address, Endpoint& endpoint) {
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    std::memcpy(endpoint.address, &in.sin_addr, sizeof in.sin_addr);
    endpoint.port = in.sin_port;
    return true;
  }
  if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    std::memcpy(endpoint.address, &in6.sin6_addr, sizeof in6.sin6_addr);
    endpoint.port = in6.sin6_port;
    return true;
  }
  return false;
}

bool SameAddress(const __be32* left, const __be32* right) { return std::memcmp(left, right, 4 * sizeof(__be32)) == 0; }

bool IsWildcard(const __be32* address) {
  static const __be32 kAny[4] = {0, 0, 0, 0};
  return SameAddress(address, kAny);
}

// Asks the kernel for the one TCP socket whose own end is `own` and whose remote end is `remote`
// (an all-zero remote finds the listener of `own`). The kernel falls back to a listener when no
// connection matches, so the caller compares the answer's ends with what it asked for.
Lookup QueryTable(int family, const Endpoint& own, const Endpoint& remote, TableEntry& entry) {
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
  std::memcpy(message.request.id.idiag_src, own.address, sizeof own.address);
  message.request.id.idiag_sport = own.port;
  std::memcpy(message.request.id.idiag_dst, remote.address, sizeof remote.address);
  message.request.id.idiag_dport = remote.port;

  const int diag = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (diag < 0) return Lookup::kUnavailable;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  Lookup result = Lookup::kUnavailable;
  if (::sendto(diag, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
      static_cast<ssize_t>(sizeof message)) {
    alignas(nlmsghdr) char answer[8192];
    sockaddr_nl sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t got =
        ::recvfrom(diag, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
    // Only the kernel (port 0) answers for the socket table; anything else is no answer.
    if (got > 0 && sender.nl_pid == 0 && NLMSG_OK(header, static_cast<unsigned>(got))) {
      if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY && header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        const auto* info = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
        entry.id = info->id;
        entry.state = info->idiag_state;
        entry.user = static_cast<long>(info->idiag_uid);
        entry.inode = info->idiag_inode;
        result = Lookup::kFound;
      } else if (header->nlmsg_type == NLMSG_ERROR) {
        result = Lookup::kNotFound;
      }
    }
  }
  ::close(diag);
  return result;
}

bool Matches(const TableEntry& entry, const Endpoint& own, const Endpoint& remote) {
  return entry.id.idiag_sport == own.port && SameAddress(entry.id.idiag_src, own.address) &&
         entry.id.idiag_dport == remote.port && SameAddress(entry.id.idiag_dst, remote.address);
}

bool Ends(int socket, sockaddr_storage& local, sockaddr_storage& peer) {
  socklen_t localLength = sizeof local;
  socklen_t peerLength = sizeof peer;
  return ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 &&
         ::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0;
}

// The owner of the client's end of a TCP connection on this machine. SO_PEERCRED carries no
// credentials for TCP, so the owner is read from the kernel's socket table: the socket whose own
// end is our peer and whose remote end is us. Only a socket that still belongs to a file (non-zero
// inode) has an owner: once the client has closed its descriptor, what is left is an orphan or a
// time-wait entry that the table reports as uid 0 and inode 0, which would let anybody in as root
// by sending a request and closing before we accept. The states that a client socket with a file
// can be in while we have not answered yet are ESTABLISHED and, after its shutdown(SHUT_WR),
// FIN_WAIT1 and FIN_WAIT2; CLOSE_WAIT would mean we had closed our end, which a connection just
// accepted has not, and every other state has no owner left or is not a connection at all.
bool TcpPeerUser(int socket, long& user, unsigned long& inode) {
  sockaddr_storage local{};
  sockaddr_storage peer{};
  Endpoint us;
  Endpoint client;
  if (!Ends(socket, local, peer) || !ToEndpoint(peer, client) || !ToEndpoint(local, us)) return false;
  TableEntry entry;
  if (QueryTable(local.ss_family, client, us, entry) != Lookup::kFound || !Matches(entry, client, us)) return false;
  if (entry.inode == 0) return false;
  if (entry.state != TCP_ESTABLISHED && entry.state != TCP_FIN_WAIT1 && entry.state != TCP_FIN_WAIT2) return false;
  user = entry.user;
  inode = entry.inode;
  return true;
}

// The owner of the listening socket bound to the endpoint, directly or through the wildcard
// address.
bool ListenerUser(int family, const Endpoint& server, long& user) {
  TableEntry entry;
  const Endpoint anyRemote;
  if (QueryTable(family, server, anyRemote, entry) != Lookup::kFound) return false;
  if (entry.state != TCP_LISTEN || entry.inode == 0 || entry.id.idiag_sport != server.port) return false;
  if (!SameAddress(entry.id.idiag_src, server.address) && !IsWildcard(entry.id.idiag_src)) return false;
  user = entry.user;
  return true;
}

// The owner of the server's end of a connection this process made. An end the server has
// accepted belongs to the accepting process's file; one still in the server's accept queue has no
// file yet, and the listener that will hand it out tells who is behind the port.
bool TcpServerUser(int socket, long& user) {
  sockaddr_storage local{};
  sockaddr_storage peer{};
  Endpoint us;
  Endpoint server;
  if (!Ends(socket, local, peer) || !ToEndpoint(peer, server) || !ToEndpoint(local, us)) return false;
  TableEntry entry;
  const Lookup lookup = QueryTable(local.ss_family, server, us, entry);
  if (lookup == Lookup::kUnavailable) return false;
  if (lookup == Lookup::kFound && Matches(entry, server, us) && entry.inode != 0) {
    user = entry.user;
    return true;
  }
  return ListenerUser(local.ss_family, server, user);
}

bool PeerUser(int socket, long& user, unsigned long& inode) {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
  if (local.ss_family == AF_INET || local.ss_family == AF_INET6) return TcpPeerUser(socket, user, inode);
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
  unsigned long peerSocket = 0;
  return IsPeerAllowed(socket, peerUser, peerSocket);
}

bool GQXCPeerCheck::IsPeerAllowed(int socket, long& peerUser, unsigned long& peerSocket) {
  peerUser = kUnknownUser;
  peerSocket = 0;
  if (!PeerUser(socket, peerUser, peerSocket)) {
    peerUser = kUnknownUser;
    peerSocket = 0;
    return false;
  }
  return IsOwnOrRoot(peerUser) || IsUserAllowed(peerUser);
}

namespace {

// A process may hold a great many descriptors; looking through more than this many for one
// caller's claim would let that caller spend the server's time.
constexpr int kMostDescriptorsLookedAt = 65536;

// The real and effective user ids of the process; false when it has ended or cannot be read.
bool ProcessUsers(int processID, long& real, long& effective) {
  const std::string file = "/proc/" + std::to_string(processID) + "/status";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, 4, "Uid:") != 0) continue;
    char* end = nullptr;
    real = std::strtol(line.c_str() + 4, &end, 10);
    effective = std::strtol(end, nullptr, 10);
    return true;
  }
  return false;
}

}  // namespace

bool GQXCPeerCheck::IsPeerProcess(int processID, unsigned long peerSocket, long peerUser) {
  if (processID <= 0 || peerSocket == 0 || peerUser < 0) return false;
  const std::string folder = "/proc/" + std::to_string(processID) + "/fd";
  const int descriptors = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptors < 0) {
    if (errno != EACCES && errno != EPERM) return false;
    long real = kUnknownUser;
    long effective = kUnknownUser;
    return ProcessUsers(processID, real, effective) && real == peerUser && effective == peerUser;
  }
  DIR* listing = ::fdopendir(descriptors);
  if (listing == nullptr) {
    ::close(descriptors);
    return false;
  }
  const std::string wanted = "socket:[" + std::to_string(peerSocket) + "]";
  bool holds = false;
  int looked = 0;
  while (!holds && looked < kMostDescriptorsLookedAt) {
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) break;
    if (entry->d_name[0] == '.') continue;
    ++looked;
    char target[64];
    const ssize_t length = ::readlinkat(descriptors, entry->d_name, target, sizeof target - 1);
    holds = length > 0 && wanted.compare(0, std::string::npos, target, static_cast<size_t>(length)) == 0;
  }
  ::closedir(listing);
  return holds;
}

bool GQXCPeerCheck::IsServerAllowed(int socket, long& serverUser) {
  serverUser = kUnknownUser;
  if (!TcpServerUser(socket, serverUser)) {
    serverUser = kUnknownUser;
    return false;
  }
  return IsOwnOrRoot(serverUser) || IsUserAllowed(serverUser);
}

bool GQXCPeerCheck::CanIdentifyPeers(int listeningSocket) {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  Endpoint own;
  if (::getsockname(listeningSocket, reinterpret_cast<sockaddr*>(&local), &length) != 0 || !ToEndpoint(local, own))
    return false;
  long user = kUnknownUser;
  return ListenerUser(local.ss_family, own, user) && user == static_cast<long>(::geteuid());
}

namespace {

// The process that holds the socket of that inode, as "process <pid> (<program>)": the
// descriptors of /proc show it for this user's processes (all of them for root).
std::string SocketHolder(unsigned inode) {
  const std::string wanted = "socket:[" + std::to_string(inode) + "]";
  std::string holder;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return holder;
  while (holder.empty()) {
    const dirent* process = ::readdir(processes);
    if (process == nullptr) break;
    const long pid = std::strtol(process->d_name, nullptr, 10);
    if (pid <= 0) continue;
    const std::string base = std::string("/proc/") + process->d_name;
    DIR* descriptors = ::opendir((base + "/fd").c_str());
    if (descriptors == nullptr) continue;
    while (const dirent* descriptor = ::readdir(descriptors)) {
      char target[64];
      const std::string link = base + "/fd/" + descriptor->d_name;
      const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
      if (length <= 0 || std::string(target, static_cast<size_t>(length)) != wanted) continue;
      char program[4096];
      const ssize_t programLength = ::readlink((base + "/exe").c_str(), program, sizeof program - 1);
      std::string name;
      if (programLength > 0) {
        name.assign(program, static_cast<size_t>(programLength));
        name = name.substr(name.rfind('/') + 1);
      } else {
        std::ifstream(base + "/comm") >> name;
      }
      holder = "process " + std::to_string(pid) + (name.empty() ? "" : " (" + name + ")");
      break;
    }
    ::closedir(descriptors);
  }
  ::closedir(processes);
  return holder;
}

}  // namespace

std::string GQXCPeerCheck::DescribeListener(int port) {
  Endpoint server;
  const in_addr loopback{htonl(INADDR_LOOPBACK)};
  std::memcpy(server.address, &loopback, sizeof loopback);
  server.port = htons(static_cast<uint16_t>(port));
  TableEntry entry;
  const Endpoint anyRemote;
  if (QueryTable(AF_INET, server, anyRemote, entry) != Lookup::kFound || entry.state != TCP_LISTEN ||
      entry.id.idiag_sport != server.port || entry.inode == 0)
    return std::string();
  const std::string holder = SocketHolder(entry.inode);
  if (!holder.empty()) return holder;
  std::vector<char> scratch(16384);
  struct passwd userEntry {};
  struct passwd* foundUser = nullptr;
  if (::getpwuid_r(static_cast<uid_t>(entry.user), &userEntry, scratch.data(), scratch.size(),
                   &foundUser) == 0 &&
      foundUser != nullptr)
    return std::string("a process of user ") + foundUser->pw_name;
  return "a process of user id " + std::to_string(entry.user);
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
