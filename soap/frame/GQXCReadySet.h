#pragma once

#include <cstdint>
#include <vector>

// The descriptors a server's accept loop waits on: the system keeps the set between two waits,
// so that a wait costs what turns ready rather than every connection watched (a server keeps up
// to 64 connections waiting for their clients' next requests, and a busy one waits once per
// request).
class GQXCReadySet {
 public:
  GQXCReadySet();
  ~GQXCReadySet();
  GQXCReadySet(const GQXCReadySet&) = delete;
  GQXCReadySet& operator=(const GQXCReadySet&) = delete;

  // False when the system gave no set (out of descriptors); the errno of that failure.
  bool IsValid() const { return mSet >= 0; }
  int GetError() const { return mError; }

  // Watches the descriptor for reading, or stops watching it for reading while keeping it in the
  // set; the key comes back with the descriptor's readiness. False when the system refused.
  bool Watch(int descriptor, uint64_t key, bool reading);
  // Watches a connection for reading once: once reported ready it stays in the set unwatched
  // until watched again, so that the loop need not take it out before a thread serves it.
  bool WatchOnce(int descriptor, uint64_t key);
  // Takes the descriptor out of the set; before it is closed or handed to another thread.
  void Forget(int descriptor);
  struct Ready {
    uint64_t key;
    // The peer closed or shut down its end, or the socket is in error (what was sent before may
    // still wait to be read).
    bool ended;
  };
  // Waits up to the milliseconds for ready descriptors and puts them in ready; the number of
  // them, 0 when the wait ended first, -1 on an error (an interrupted wait is no error).
  int Wait(int milliseconds, std::vector<Ready>& ready);

 private:
  int mSet;
  int mError;
};
