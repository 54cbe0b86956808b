#pragma once

// A socket on 127.0.0.1 that listens and never takes a connection: the system accepts every call
// into its backlog, and the caller waits for an answer that never comes, as with a peer that hangs
// or is stopped. The port is one the system chose.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  // The port it listens on; -1 when it could not listen.
  int Port() const { return mPort; }

 private:
  int mSocket = -1;
  int mPort = -1;
};
