/*
 * Does the file, process and account work for a systemd unit through direct POSIX calls. The
 * folder functions hold a folder descriptor and reach entries relative to it, so a path swapped
 * midway cannot redirect a later step. The account functions share one lookup in the user database
 * and report failure as an empty string, whereas the file functions throw. No state is kept
 * between calls.
 */
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/PPosixAtomicWrite.h"
#include "base/file/PPosixFolderFd.h"
#include "base/file/PPosixWriteAll.h"
#include "base/path/GPathName.h"
#include "base/process/PPosixProcess.h"
#include "base/string/GString.h"
#include "server/PPosixWatchdogService.h"

namespace {

constexpr int kErrorServiceExists = 1073;
constexpr int kErrorServiceDoesNotExist = 1060;

}  // namespace

void PPosixWriteNewUnitFile(const std::string& folder, const std::string& name, const std::string& text) {
  PPosixFolderFd directory(folder);
  if (directory.Fd() < 0) ThrowErrno(errno, GErrnoCall::kFolder);
  // The callback returns 0 or an errno value, which comes back as err.
  const int err = PPosixWriteAtomically(
      directory, name,
      [&text](int fd) {
        // The unit is read by systemd whatever this process's umask.
        if (::fchmod(fd, 0644) != 0) return errno;
        return PPosixWriteAll(fd, text.data(), text.size());
      },
      0644, false);
  if (err == EEXIST) throw PWin32SystemException(kErrorServiceExists);
  if (err != 0) ThrowErrno(err);
}

void PPosixRemoveUnitFile(const std::string& folder, const std::string& name) {
  PPosixFolderFd directory(folder);
  if (directory.Fd() < 0) {
    // A missing folder means the same to the caller as a missing unit, so both give 1060.
    if (errno == ENOENT) throw PWin32SystemException(kErrorServiceDoesNotExist);
    ThrowErrno(errno, GErrnoCall::kFolder);
  }
  if (::unlinkat(directory.Fd(), name.c_str(), 0) != 0) {
    if (errno == ENOENT) throw PWin32SystemException(kErrorServiceDoesNotExist);
    ThrowErrno(errno);
  }
}

bool PPosixUnitFileExists(const std::string& folder, const std::string& name) {
  struct stat info {};
  // lstat looks at the entry itself, so a link with a missing target still counts as existing.
  return ::lstat((folder + "/" + name).c_str(), &info) == 0;
}

namespace {

bool EndsWith(const std::string& text, const char* end) {
  const std::string tail(end);
  // The text must be longer than the ending: "multi-user.target.wants" matches ".wants", but a
  // folder named just ".wants" does not.
  return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The names of the folder's entries that are folders themselves (links to folders are not).
std::vector<std::string> SubfolderNames(int folderFd) {
  std::vector<std::string> names;
  // fdopendir takes over its descriptor and closedir closes it, so the listing gets one of its own
  // and folderFd stays usable for fstatat.
  const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) ThrowErrno(errno, GErrnoCall::kFolder);
  DIR* list = ::fdopendir(listFd);
  if (list == nullptr) {
    // Saved first, since close may change errno.
    const int err = errno;
    ::close(listFd);
    ThrowErrno(err, GErrnoCall::kFolder);
  }
  while (const dirent* entry = ::readdir(list)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
      names.push_back(name);
    }
  }
  ::closedir(list);
  return names;
}

}  // namespace

void PPosixRemoveUnitLinks(const std::string& folder, const std::string& name) {
  PPosixFolderFd directory(folder);
  if (directory.Fd() < 0) ThrowErrno(errno, GErrnoCall::kFolder);
  for (const std::string& subfolder : SubfolderNames(directory.Fd())) {
    if (!EndsWith(subfolder, ".wants") && !EndsWith(subfolder, ".requires") && !EndsWith(subfolder, ".upholds")) {
      continue;
    }
    // O_NOFOLLOW refuses a subfolder replaced by a link since the listing, which would lead the
    // removal elsewhere.
    const int fd = ::openat(directory.Fd(), subfolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      // The subfolder vanished after it was listed, so no link is left in it.
      if (errno == ENOENT) continue;
      ThrowErrno(errno, GErrnoCall::kFolder);
    }
    struct stat info {};
    // The error is kept until fd is closed, because throwing at once would leak the descriptor.
    int err = 0;
    if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISLNK(info.st_mode) && ::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) err = errno;
    } else if (errno != ENOENT) {
      err = errno;
    }
    ::close(fd);
    if (err != 0) ThrowErrno(err);
  }
}

int PPosixRunAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  GTable<GString> argv;
  // By convention the first argument is the program itself.
  argv.Append(GString::FromUTF8(program.c_str()));
  for (const std::string& argument : arguments) argv.Append(GString::FromUTF8(argument.c_str()));
  const pid_t pid = PPosixSpawnChild(GPathName(GString::FromUTF8(program.c_str())), argv);
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR waits again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PPosixGetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

namespace {

// The name of the account, empty when the user database has none for the uid or the name.
std::string AccountName(const uid_t* uid, const char* name, uid_t& foundUid, std::string* home = nullptr) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  const int err = uid != nullptr ? ::getpwuid_r(*uid, &entry, buffer.data(), buffer.size(), &found)
                                 : ::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found);
  if (err != 0 || found == nullptr || found->pw_name == nullptr) return std::string();
  foundUid = found->pw_uid;
  if (home != nullptr) *home = found->pw_dir != nullptr ? found->pw_dir : "";
  // The entry's strings point into the local buffer, so they are copied into strings before it
  // goes.
  return found->pw_name;
}

bool ParseUid(const char* text, uid_t& uid) {
  if (text == nullptr || *text == '\0') return false;
  unsigned long long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    // Checked before multiplying, so value stays far below overflow: at most 429496729 passes,
    // giving 4294967299 at the highest.
    if (*p < '0' || *p > '9' || value > 0xffffffffULL / 10) return false;
    value = value * 10 + static_cast<unsigned>(*p - '0');
  }
  // 4294967295 is refused because it is (uid_t)-1, which POSIX calls use for "no user"; 4294967294
  // is the highest uid accepted.
  if (value > 0xfffffffeULL) return false;
  uid = static_cast<uid_t>(value);
  return true;
}

}  // namespace

std::string PPosixInstallingUser() {
  uid_t uid = ::getuid();
  uid_t found = 0;
  const char* sudoUid = std::getenv("SUDO_UID");
  const char* sudoUser = std::getenv("SUDO_USER");
  if (uid != 0 || (sudoUid == nullptr && sudoUser == nullptr)) return AccountName(&uid, nullptr, found);
  // Only root reaches here: variables that do not name one real account are refused rather than
  // taken as root, so a confused environment never installs a root service by mistake.
  if (!ParseUid(sudoUid, uid) || sudoUser == nullptr || *sudoUser == '\0') return std::string();
  const std::string name = AccountName(nullptr, sudoUser, found);
  // With SUDO_UID 1000 and a SUDO_USER whose database uid is 1001, the result is empty.
  return !name.empty() && found == uid ? name : std::string();
}

std::string PPosixUserHome(const std::string& user) {
  uid_t found = 0;
  std::string home;
  if (AccountName(nullptr, user.c_str(), found, &home).empty()) return std::string();
  return home;
}
