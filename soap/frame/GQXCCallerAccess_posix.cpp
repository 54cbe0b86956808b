/*
 * Judges a path for a user by walking it from the root with descriptors the server opens,
 * comparing the mode bits of each object with the user id and groups, and turns a refusal into a
 * log entry and a SOAP fault. The functions for the calling thread's caller take the user id from
 * the connection, let an unrestricted caller through at once, and otherwise look up the groups and
 * start the walk. Nothing is kept between checks, so each one reads the user database and the file
 * system anew.
 */
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdsoap2.h>

#include "base/error/GErrorContext.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCCallerAccess.h"
#include "soap/frame/GQXCCentralLog.h"
#include "soap/frame/GQXCgSoapConnection.h"

namespace {

constexpr int kWinAccessDenied = 5;

// A descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd) : mFd(fd) {}
  ~Fd() {
    if (mFd >= 0) ::close(mFd);
  }
  // A copy would close the same descriptor number twice, the second time perhaps after it was
  // given to another file.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Closes the old descriptor first, so the new one must already have been opened from it.
  void Reset(int fd) {
    if (mFd >= 0) ::close(mFd);
    mFd = fd;
  }
  int Get() const { return mFd; }

 private:
  int mFd;
};

// The rights bits (read 4, write 2, search 1) the object grants the user, as the kernel chooses
// them: the owner's, else the group's for a member of its group, else the others'.
int Granted(const struct stat& status, long user, const std::vector<long>& groups) {
  // The first class that matches decides alone, even if a later one grants more: with mode 0070
  // the owner gets 0, although a member of the group gets 7.
  if (static_cast<long>(status.st_uid) == user) return (status.st_mode >> 6) & 7;
  if (std::find(groups.begin(), groups.end(), static_cast<long>(status.st_gid)) != groups.end())
    return (status.st_mode >> 3) & 7;
  return status.st_mode & 7;
}

// Search is named only when neither read nor write was asked for: 6 gives "read and write", 3
// gives "write", 1 gives "search".
std::string RightsText(int rights) {
  std::string text;
  if (rights & kGQXCRead) text += "read";
  if (rights & kGQXCWrite) text += text.empty() ? "write" : " and write";
  if (text.empty()) text = "search";
  return text;
}

// Whether the folder lets the user do the use with its files: the bits and, for taking others'
// files out of a sticky folder, ownership of the folder.
bool Grants(const struct stat& status, long user, const std::vector<long>& groups, int rights) {
  // Drops kGQXCTake and kGQXCMayBeMissing, which are no mode bits: 2 + 8 + 16 leaves 2 to compare.
  const int wanted = rights & (kGQXCRead | kGQXCWrite | kGQXCSearch);
  if ((Granted(status, user, groups) & wanted) != wanted) return false;
  if ((rights & kGQXCTake) && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) &&
      static_cast<long>(status.st_uid) != user)
    return false;
  return true;
}

}  // namespace

std::vector<long> GQXCUserGroups(long user) {
  std::vector<long> result;
  std::vector<char> scratch(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (user < 0 || ::getpwuid_r(static_cast<uid_t>(user), &entry, scratch.data(), scratch.size(), &found) != 0 ||
      found == nullptr)
    return result;
  int count = 64;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  // When the array is too small, getgrouplist fails and leaves the needed number in count, so one
  // retry with that size follows. If that fails too, only the primary group remains.
  if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) count = 0;
  }
  // The list from getgrouplist holds the primary group as well, so it may appear twice, which does
  // not matter to a membership search.
  result.push_back(static_cast<long>(found->pw_gid));
  for (int i = 0; i < count; ++i) result.push_back(static_cast<long>(groups[static_cast<size_t>(i)]));
  return result;
}

bool GQXCUserMayUse(long user, const std::vector<long>& groups, const std::string& path, int rights,
                    std::string& outWhy) {
  outWhy.clear();
  if (path.empty() || path[0] != '/') {
    outWhy = "not an absolute path";
    return false;
  }
  // The components go to openat as C strings, which end at a zero byte, so the name opened would
  // be shorter than the name given.
  if (path.find('\0') != std::string::npos) {
    outWhy = "the path holds a zero byte";
    return false;
  }
  std::vector<std::string> parts;
  // Empty components are skipped, so "/a//b/" gives "a" and "b", and "/" gives none. The loop ends
  // because start moves one past the end of the path after the last component.
  for (size_t start = 1; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "." || part == "..") {
      outWhy = "the path holds \".\" or \"..\"";
      return false;
    }
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }

  // From here on, status describes the object that current holds, and walked is its path, empty
  // for the root. Each step of the loop renews all three together.
  Fd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat status {};
  if (current.Get() < 0 || ::fstat(current.Get(), &status) != 0) {
    outWhy = "the root folder cannot be examined";
    return false;
  }
  std::string walked;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!S_ISDIR(status.st_mode)) {
      outWhy = (walked.empty() ? std::string("/") : walked) + " is not a folder";
      return false;
    }
    if (!Grants(status, user, groups, kGQXCSearch)) {
      outWhy = "the caller may not search " + (walked.empty() ? std::string("/") : walked);
      return false;
    }
    // Opened relative to the folder just judged, not by the full path, so the rights checked and
    // the folder searched belong to the same object. For "/a/b" the root must grant search before
    // "a" is opened, and "a" before "b" is.
    const int next = ::openat(current.Get(), parts[i].c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      if (errno == ENOENT && (rights & kGQXCMayBeMissing)) {
        // The server would make the rest: the nearest existing folder must let the caller do so.
        if (Grants(status, user, groups, kGQXCWrite | kGQXCSearch)) return true;
        outWhy = "the caller may not make folders in " + (walked.empty() ? std::string("/") : walked);
        return false;
      }
      outWhy = (walked + "/" + parts[i]) + (errno == ENOENT ? " does not exist" : " cannot be examined");
      return false;
    }
    current.Reset(next);
    walked += "/" + parts[i];
    if (::fstat(current.Get(), &status) != 0) {
      outWhy = walked + " cannot be examined";
      return false;
    }
    // With O_PATH and O_NOFOLLOW together, openat succeeds on a link and yields the link itself,
    // so it has to be recognised by its mode here.
    if (S_ISLNK(status.st_mode)) {
      outWhy = walked + " is a link";
      return false;
    }
  }
  // Status now belongs to the last component, or to the root for "/". Reaching this point means
  // that it exists, so kGQXCMayBeMissing has no more effect.
  if (!Grants(status, user, groups, rights)) {
    outWhy = "the caller may not " + RightsText(rights) + " " + (walked.empty() ? std::string("/") : walked);
    if ((rights & kGQXCTake) && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX))
      outWhy += " (a shared folder of which it owns not the files)";
    return false;
  }
  return true;
}

bool GQXCCallerIsRestricted() {
  const long caller = GQXCgSoapConnection::GetCallerUser();
  // A call of the process itself, root and the server's own account act with their own rights.
  return !(caller < 0 || caller == 0 || caller == static_cast<long>(::geteuid()));
}

bool GQXCCallerMayUse(const std::string& path, int rights, std::string& outWhy) {
  outWhy.clear();
  // An unrestricted caller passes before the path is looked at, so true does not mean that the
  // path is absolute or exists.
  if (!GQXCCallerIsRestricted()) return true;
  const long caller = GQXCgSoapConnection::GetCallerUser();
  return GQXCUserMayUse(caller, GQXCUserGroups(caller), path, rights, outWhy);
}

bool GQXCCallerMayUse(const GPathName& path, int rights, std::string& outWhy) {
  const GBuffer bytes = path.GetLongNativePath().ToUTF8();
  // The length is passed along, so a zero byte inside the name reaches the check instead of
  // cutting the string short.
  return GQXCCallerMayUse(std::string(bytes.Length() == 0 ? "" : bytes.CStr(), static_cast<size_t>(bytes.Length())),
                          rights, outWhy);
}

int GQXCRefusePath(soap* context, const char* operation, const std::string& path, const std::string& why) {
  const long caller = GQXCgSoapConnection::GetCallerUser();
  std::string location(operation);
  location += " refused for user " + std::to_string(caller) + ": " + why;
  {
    const GPathName named(GString::FromUTF8(path.data(), static_cast<int>(path.size())));
    GErrorContext::Scope scope(named);
    const PWin32SystemException denied(kWinAccessDenied);
    GQXCCentralLog::LogException(denied, GString::FromUTF8(location.data(), static_cast<int>(location.size())));
  }
  const std::string text = std::string(operation) + ": access to " + path + " is refused: " + why;
  return soap_sender_fault(context, text.c_str(), nullptr);
}
