#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// One accepted connection of a test server, read line by line with bounded waits.
class LoopbackConnection {
 public:
  LoopbackConnection(int fd, const std::atomic<bool>& stop);
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;
  ~LoopbackConnection();

  // A line without its ending (or with it, when keepEnding); false on close, stop or time-out.
  bool ReadLine(std::string& line, bool keepEnding = false);
  bool ReadExact(size_t count, std::string& out);
  // Everything up to the peer's close.
  bool ReadToEnd(std::string& out);
  bool Send(const std::string& data);
  // Waits until the peer closed or the server stops, at most timeoutMs.
  void WaitForClose(int timeoutMs);

 private:
  bool Fill();

  int mFd;
  std::string mBuffer;
  const std::atomic<bool>& mStop;
};

// A TCP server on 127.0.0.1 and a free port, serving one connection at a time on its own thread.
class LoopbackServer {
 public:
  using Handler = std::function<void(LoopbackConnection&)>;

  explicit LoopbackServer(Handler handler);
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  int Port() const { return mPort; }
  const std::atomic<bool>& Stopping() const { return mStop; }

  // A listening socket on 127.0.0.1 and a free port (returned in port), or -1.
  static int Listen(int& port);
  // An accepted connection within timeoutMs, or -1.
  static int Accept(int listenFd, const std::atomic<bool>& stop, int timeoutMs);
  static int Connect(const std::string& address, int port);
  // A port that nothing listens on (bound once, then released).
  static int UnusedPort();

 private:
  void Run();

  Handler mHandler;
  int mListenFd;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};
