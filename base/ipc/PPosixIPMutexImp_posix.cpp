#include "base/ipc/PPosixIPMutexImp.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/error/GCustomException.h"
#include "base/ipc/GIPCFolder.h"
#include "base/ipc/PPosixIPCFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

// What all objects of one name in this process share: one lock file descriptor (flock locks
// belong to an open file, so two descriptors of one process would shut each other out) and the
// owning thread with its depth.
struct PPosixIPMutexShared {
  GBuffer root;
  std::string lockPath;
  std::string usersPath;
  pid_t process = 0;
  int lockFile = -1;
  int usersFile = -1;  // holds a shared lock while this process has the mutex open
  int handles = 0;
  std::mutex state;
  std::condition_variable changed;
  std::thread::id owner;
  int depth = 0;
  bool acquiring = false;  // a thread of this process is waiting for the file lock
};

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 5;

std::mutex& TableLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

std::map<std::string, PPosixIPMutexShared*>& Table() {
  static auto* table = new std::map<std::string, PPosixIPMutexShared*>();
  return *table;
}

void OpenFiles(PPosixIPMutexShared& shared) {
  PPosixIPCFile::Guard guard(shared.root);
  bool fresh = false;
  int users = PPosixIPCFile::OpenUser(shared.usersPath.c_str(), true, fresh);
  if (users < 0) PPosixIPCFile::ThrowSystemError(errno);
  int lock = open(shared.lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock < 0) {
    int err = errno;
    PPosixIPCFile::CloseUser(users, shared.usersPath.c_str(), nullptr);
    PPosixIPCFile::ThrowSystemError(err);
  }
  shared.usersFile = users;
  shared.lockFile = lock;
  shared.process = getpid();
}

// A forked child inherits the parent's descriptors, and with them the parent's locks: it takes
// descriptors of its own before it uses the mutex, and owns nothing yet.
void EnsureOwnProcess(PPosixIPMutexShared& shared) {
  if (shared.process == getpid()) return;
  PPosixIPCFile::CloseInherited(shared.lockFile);
  PPosixIPCFile::CloseInherited(shared.usersFile);
  shared.lockFile = -1;
  shared.usersFile = -1;
  shared.owner = std::thread::id();
  shared.depth = 0;
  shared.acquiring = false;
  OpenFiles(shared);
}
}  // namespace

PPosixIPMutexImp::PPosixIPMutexImp(const GString& fullName) : mShared(nullptr) {
  GBuffer root;
  GBuffer usersPath = GIPCFolder::ObjectPath(fullName, ".users", root);
  std::string users(usersPath.Data(), usersPath.Length());
  std::string lock = users.substr(0, users.size() - 6) + ".lock";
  std::lock_guard<std::mutex> tableLock(TableLock());
  auto& table = Table();
  auto found = table.find(lock);
  if (found != table.end()) {
    EnsureOwnProcess(*found->second);
    ++found->second->handles;
    mShared = found->second;
    return;
  }
  auto* shared = new PPosixIPMutexShared();
  shared->root = root;
  shared->lockPath = lock;
  shared->usersPath = users;
  try {
    OpenFiles(*shared);
  } catch (...) {
    delete shared;
    throw;
  }
  shared->handles = 1;
  table[lock] = shared;
  mShared = shared;
}

PPosixIPMutexImp::~PPosixIPMutexImp() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; the descriptors are closed either way.
  }
}

void PPosixIPMutexImp::Close() {
  if (mShared == nullptr) return;
  PPosixIPMutexShared* shared = mShared;
  mShared = nullptr;
  std::lock_guard<std::mutex> tableLock(TableLock());
  if (--shared->handles > 0) return;
  Table().erase(shared->lockPath);
  if (shared->process != getpid()) {
    PPosixIPCFile::CloseInherited(shared->lockFile);
    PPosixIPCFile::CloseInherited(shared->usersFile);
    delete shared;
    return;
  }
  // Closing the lock file gives the mutex up if a thread still owns it, as a Windows mutex is
  // abandoned when its owner goes.
  close(shared->lockFile);
  bool closed;
  int err;
  {
    PPosixIPCFile::Guard guard(shared->root);
    closed = PPosixIPCFile::CloseUser(shared->usersFile, shared->usersPath.c_str(), shared->lockPath.c_str());
    err = errno;
  }
  delete shared;
  if (!closed) PPosixIPCFile::ThrowSystemError(err);
}

void PPosixIPMutexImp::Lock() {
  if (!Acquire(-1)) PPosixIPCFile::ThrowSystemError(errno != 0 ? errno : EINVAL);
}

bool PPosixIPMutexImp::Wait(int seconds) {
  try {
    return Acquire(seconds < 0 ? 0 : static_cast<long long>(seconds) * 1000);
  } catch (const GException&) {
    return false;
  }
}

bool PPosixIPMutexImp::Acquire(long long timeoutMs) {
  if (mShared == nullptr) {
    errno = EBADF;
    return false;
  }
  PPosixIPMutexShared& shared = *mShared;
  {
    std::lock_guard<std::mutex> tableLock(TableLock());
    EnsureOwnProcess(shared);
  }
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  std::thread::id self = std::this_thread::get_id();
  std::unique_lock<std::mutex> state(shared.state);
  if (shared.depth > 0 && shared.owner == self) {
    ++shared.depth;
    return true;
  }
  while (shared.depth > 0 || shared.acquiring) {
    if (timeoutMs < 0) {
      shared.changed.wait(state);
    } else if (shared.changed.wait_until(state, deadline) == std::cv_status::timeout &&
               (shared.depth > 0 || shared.acquiring)) {
      return false;
    }
  }
  shared.acquiring = true;
  state.unlock();

  bool acquired = false;
  int err = 0;
  if (timeoutMs < 0) {
    acquired = PPosixIPCFile::Flock(shared.lockFile, LOCK_EX) == 0;
    if (!acquired) err = errno;
  } else {
    for (;;) {
      if (PPosixIPCFile::Flock(shared.lockFile, LOCK_EX | LOCK_NB) == 0) {
        acquired = true;
        break;
      }
      if (errno != EWOULDBLOCK) {
        err = errno;
        break;
      }
      Clock::time_point now = Clock::now();
      if (now >= deadline) {
        err = ETIMEDOUT;
        break;
      }
      std::this_thread::sleep_for(std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(kPollMs)));
    }
  }

  state.lock();
  shared.acquiring = false;
  if (acquired) {
    shared.owner = self;
    shared.depth = 1;
  } else {
    shared.changed.notify_all();
  }
  errno = err;
  return acquired;
}

void PPosixIPMutexImp::Release() {
  if (mShared == nullptr) PPosixIPCFile::ThrowSystemError(EBADF);
  PPosixIPMutexShared& shared = *mShared;
  std::lock_guard<std::mutex> state(shared.state);
  if (shared.depth == 0 || shared.owner != std::this_thread::get_id() || shared.process != getpid()) {
    throw GCustomException(GException::kGeneralError, GString("Attempt to release mutex not owned by caller."));
  }
  if (--shared.depth > 0) return;
  shared.owner = std::thread::id();
  int result = PPosixIPCFile::Flock(shared.lockFile, LOCK_UN);
  int err = errno;
  shared.changed.notify_all();
  if (result != 0) PPosixIPCFile::ThrowSystemError(err);
}
