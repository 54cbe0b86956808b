#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "GQXCSoapCleanerService.h"
#include "base/holder/GRangeList.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCServiceLocator.h"

// A cleaner service for the server tests: Ping answers Pong and counts the pings of the process
// (each connection is served by a copy of the service); GetSupportInfo answers "support" or, when
// told to, raises an exception out of the operation.
class TestCleanerService : public GQXCSoap::CleanerService {
 public:
  static std::atomic<int> sPings;
  int Ping(GQXCSoap::GQXCgSoapControlEnum& pong) override;
  int GetSupportInfo(std::string& text) override;
  bool mThrow = false;
};

// A locator answering one place to listen and recording what the servers report.
class RecordingLocator : public GQXCServiceLocator {
 public:
  RecordingLocator(const char* address, int startPort, const char* range);
  void GetPossibleListenLocations(const GBuffer&, const GBuffer&, GString& address, int& port,
                                  GRangeList& range) override;
  void SetListenLocation(const GBuffer& name, const GBuffer& id, const GString& address, int port,
                         int processID) override;
  void GetConnectLocation(const GBuffer&, const GBuffer&, GString& address, int& port) override;

  GString mAddress;
  int mStartPort;
  GString mRange;
  bool mFailSet = false;
  std::vector<int> mReportedPorts;
  std::vector<int> mReportedProcesses;
};

// A listening socket on 127.0.0.1:port, closed when the holder ends; Port() is -1 when the port
// is taken (port 0: a free port chosen by the system).
class PortHolder {
 public:
  explicit PortHolder(int port = 0);
  ~PortHolder();
  PortHolder(PortHolder&& other) noexcept;
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;
  int Port() const { return mPort; }
  int Socket() const { return mSocket; }

 private:
  int mSocket;
  int mPort;
};

// A connection to 127.0.0.1:port that sends nothing until the holder ends.
class SilentClient {
 public:
  explicit SilentClient(int port);
  ~SilentClient();
  bool IsConnected() const { return mSocket >= 0; }
  int Socket() const { return mSocket; }

 private:
  int mSocket;
};

// Calls Ping of the cleaner service at the port; true when it answered Pong.
bool PingCleaner(int port);

// A child process that becomes another user (its groups dropped) and exits with what the body
// returns (2 when it could not change user). The body runs after fork in a threaded program:
// system calls only, no allocation. The child is killed and reaped when the holder ends.
class OtherUserChild {
 public:
  OtherUserChild(uid_t user, const std::function<int()>& body);
  ~OtherUserChild();
  OtherUserChild(const OtherUserChild&) = delete;
  OtherUserChild& operator=(const OtherUserChild&) = delete;
  // The exit code; 100 when the child did not exit normally.
  int Wait();

 private:
  pid_t mChild;
  int mStatus;
};
