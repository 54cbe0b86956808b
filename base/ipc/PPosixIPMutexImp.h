#pragma once

class GString;
struct PPosixIPMutexShared;

// A named inter-process mutex with the rules of a Windows mutex: a thread owns it and may take
// it again (also through another object of the same name in this process), and a holder that
// dies gives it up (an abandoned mutex counts as acquired). Processes are kept apart by an
// exclusive flock on the name's lock file, threads of one process by the state that all objects
// of one name share here.
class PPosixIPMutexImp {
 public:
  // Opens the mutex of the full name, making it when it does not exist (not owned).
  explicit PPosixIPMutexImp(const GString& fullName);
  ~PPosixIPMutexImp();
  PPosixIPMutexImp(const PPosixIPMutexImp&) = delete;
  PPosixIPMutexImp& operator=(const PPosixIPMutexImp&) = delete;

  // Waits without limit.
  void Lock();
  // Waits at most that many seconds (0 only tries); false on time-out or failure.
  bool Wait(int seconds);
  // Raises when the calling thread does not own the mutex.
  void Release();
  void Close();
  bool IsOpen() const { return mShared != nullptr; }

 private:
  bool Acquire(long long timeoutMs);

  PPosixIPMutexShared* mShared;
};
