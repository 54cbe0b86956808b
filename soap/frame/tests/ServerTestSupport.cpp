#include "ServerTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "base/error/GException.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/wire/GQXCSoapWireTransport.h"

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

}  // namespace

std::atomic<int> TestCleanerService::sPings{0};

int TestCleanerService::Ping(GQXCSoap::GQXCgSoapControlEnum& pong) {
  ++TestCleanerService::sPings;
  pong = GQXCSoap::eGQXCgSoapControl_Pong;
  return SOAP_OK;
}

int TestCleanerService::GetSupportInfo(std::string& text) {
  if (mThrow) throw GSimpleException(40063);
  text = "support";
  return SOAP_OK;
}

RecordingLocator::RecordingLocator(const char* address, int startPort, const char* range)
    : mAddress(address), mStartPort(startPort), mRange(range) {}

void RecordingLocator::GetPossibleListenLocations(const GBuffer&, const GBuffer&, GString& address, int& port,
                                                  GRangeList& range) {
  address = mAddress;
  port = mStartPort;
  range.Clear();
  range.Parse(mRange);
}

void RecordingLocator::SetListenLocation(const GBuffer&, const GBuffer&, const GString&, int port, int processID) {
  // Throws before recording, so a failed report leaves both lists as they were.
  if (mFailSet) throw GSimpleException(40073);
  mReportedPorts.push_back(port);
  mReportedProcesses.push_back(processID);
}

void RecordingLocator::GetConnectLocation(const GBuffer&, const GBuffer&, GString& address, int& port) {
  address = GString();
  port = -1;
}

PortHolder::PortHolder(int port) : mSocket(::socket(AF_INET, SOCK_STREAM, 0)), mPort(-1) {
  sockaddr_in address = Loopback(port);
  socklen_t length = sizeof address;
  // As the server binds: a connection of an earlier test lingering in TIME-WAIT on this port must
  // not make the port look taken.
  int on = 1;
  if (mSocket >= 0) ::setsockopt(mSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // getsockname reads back the real port, which for port 0 is known only after bind. If a step
  // fails mPort stays -1, while the socket stays open until the destructor.
  if (mSocket >= 0 && ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::listen(mSocket, 4) == 0 && ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    mPort = ntohs(address.sin_port);
}

PortHolder::~PortHolder() {
  if (mSocket >= 0) ::close(mSocket);
}

PortHolder::PortHolder(PortHolder&& other) noexcept : mSocket(other.mSocket), mPort(other.mPort) {
  // The moved-from holder must give up the socket, or its destructor would close the one the new
  // holder owns.
  other.mSocket = -1;
  other.mPort = -1;
}

SilentClient::SilentClient(int port) : mSocket(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address = Loopback(port);
  if (mSocket >= 0 && ::connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(mSocket);
    mSocket = -1;
  }
}

SilentClient::~SilentClient() {
  if (mSocket >= 0) ::close(mSocket);
}

bool PingCleaner(int port) {
  GQXCLProxy proxy;
  proxy.SetEndpoint(GQXCSoapWireTransport::Endpoint("127.0.0.1", port));
  // Starts at a value other than Pong, so a call that succeeds without filling it in still counts
  // as a failure.
  GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
  return proxy.Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong;
}

OtherUserChild::OtherUserChild(uid_t user, const std::function<int()>& body) : mChild(-1), mStatus(-1) {
  // Looked up before the fork, because getpwuid may allocate or take locks, which the child must
  // not do.
  const passwd* entry = ::getpwuid(user);
  const gid_t group = entry != nullptr ? entry->pw_gid : static_cast<gid_t>(user);
  mChild = ::fork();
  if (mChild == 0) {
    // The user id goes last: once root is given up, setgroups and setgid would be refused.
    if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) ::_exit(2);
    ::_exit(body());
  }
}

OtherUserChild::~OtherUserChild() {
  if (mChild > 0 && mStatus < 0) {
    ::kill(mChild, SIGKILL);
    Wait();
  }
}

int OtherUserChild::Wait() {
  if (mChild <= 0) return 100;
  // mStatus is negative until the child is reaped, so a second Wait answers from the stored
  // status.
  if (mStatus < 0) {
    int status = 0;
    while (::waitpid(mChild, &status, 0) < 0 && errno == EINTR) {
    }
    mStatus = status;
  }
  return WIFEXITED(mStatus) ? WEXITSTATUS(mStatus) : 100;
}
