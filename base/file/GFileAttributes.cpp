/*
 * Presents POSIX mode bits, entry kinds and names as file attributes, and reads and sets file
 * times. Both attribute functions resolve the path if asked, take its status with StatusOf and
 * derive the flags with AttributesOf; a change is then worked out as the difference between old
 * and wanted flags. The time functions follow shortcuts without being asked and convert through
 * UTC calendar fields.
 */
#include "base/file/GFileAttributes.h"

#include <ctime>

#include "base/error/GErrorContext.h"
#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GAlias.h"
#include "base/file/PPosixFileSystem.h"
#include "base/path/GPathName.h"
#include "base/time/GDateTime.h"

namespace {
constexpr int kNotSupported = 50;
constexpr uint32_t kWriteBits = 0222;
constexpr uint32_t kOwnerWrite = 0200;
constexpr int kStoredMilliseconds = 777;

// The entry's status: a shortcut not followed is the link itself; any other link stands for its
// target, as permissions and times of a link are those of its target here.
PPosixFileStatus StatusOf(const GPathName& path, bool& isShortcutItself) {
  PPosixFileStatus status = PPosixFileSystem::GetStatus(path, false);
  isShortcutItself = false;
  if (status.error == 0 && status.isLink) {
    if (path.GetExtension() == GString("lnk")) {
      isShortcutItself = true;
    } else {
      status = PPosixFileSystem::GetStatus(path, true);
    }
  }
  if (status.error != 0) throw PWin32SystemException(status.error);
  return status;
}

int AttributesOf(const GPathName& path, const PPosixFileStatus& status, bool isShortcutItself) {
  int attributes = 0;
  if (isShortcutItself) {
    // The link's own mode bits are not consulted, so a shortcut itself never shows as read-only,
    // nor as a directory when it points to one.
    attributes |= kGFileAttributeReparsePoint | kGFileAttributeArchive;
  } else {
    if ((status.mode & kWriteBits) == 0) attributes |= kGFileAttributeReadOnly;
    attributes |= status.isFolder ? kGFileAttributeDirectory : kGFileAttributeArchive;
  }
  GString leaf = path.GetLeafName();
  leaf.MakeUnicode();
  if (!leaf.IsEmpty() && leaf.UnitAt(0) == u'.') attributes |= kGFileAttributeHidden;
  return attributes;
}

// Following goes through GResolveIfAlias, which raises for a relative path; without following, the
// path is used as given.
GPathName Resolved(const GPathName& path, bool followShortcut) { return followShortcut ? GResolveIfAlias(path) : path; }
}  // namespace

int GGetFileAttributes(const GPathName& path, bool followShortcut) {
  GErrorContext::Scope scope(path);
  GPathName target = Resolved(path, followShortcut);
  bool isShortcutItself = false;
  PPosixFileStatus status = StatusOf(target, isShortcutItself);
  return AttributesOf(target, status, isShortcutItself);
}

bool GTestFileAttributes(const GPathName& path, int mask, bool followShortcut) {
  // One matching bit is enough; the mask need not be covered in full.
  return (GGetFileAttributes(path, followShortcut) & mask) != 0;
}

void GChangeFileAttributes(const GPathName& path, int mask, bool set, bool followShortcut) {
  GErrorContext::Scope scope(path);
  GPathName target = Resolved(path, followShortcut);
  bool isShortcutItself = false;
  PPosixFileStatus status = StatusOf(target, isShortcutItself);
  int old = AttributesOf(target, status, isShortcutItself);
  int wanted = set ? (old | mask) : (old & ~mask);
  // Asking for what is already so succeeds, even for flags that cannot be changed: setting hidden
  // on .profile returns here, while on profile it raises below.
  if (wanted == old) return;
  // Only read-only is kept by the file system; hidden is the name, the rest is the entry's kind.
  if (((wanted ^ old) & ~kGFileAttributeReadOnly) != 0 || isShortcutItself) {
    throw PWin32SystemException(kNotSupported);
  }
  // Setting turns 0644 into 0444. Clearing gives back the owner's write bit alone, so 0666 made
  // read-only and then writable ends as 0644.
  uint32_t mode = (wanted & kGFileAttributeReadOnly) ? (status.mode & ~kWriteBits) : (status.mode | kOwnerWrite);
  int error = PPosixFileSystem::SetPermissions(target, mode);
  if (error != 0) throw PWin32SystemException(error);
}

// Not followed, so a shortcut is judged by its own name and not by that of its target.
bool GIsHidden(const GPathName& path) { return GTestFileAttributes(path, kGFileAttributeHidden, false); }

void GSetReadOnly(const GPathName& path, bool readOnly) {
  // Follows the shortcut, because a change to the link itself would raise kNotSupported.
  GChangeFileAttributes(path, kGFileAttributeReadOnly, readOnly, true);
}

void GGetFileTime(const GPathName& path, bool creation, GDateTime& out) {
  GErrorContext::Scope scope(path);
  GPathName target = GResolveIfAlias(path);
  // GResolveIfAlias reads one shortcut; following here makes any further link give the times of
  // the file at its end.
  PPosixFileStatus status = PPosixFileSystem::GetStatus(target, true);
  if (status.error != 0) throw PWin32SystemException(status.error);
  time_t seconds = static_cast<time_t>(creation ? status.createdSeconds : status.modifiedSeconds);
  struct tm fields = {};
  gmtime_r(&seconds, &fields);
  // struct tm counts months from 0 and years from 1900, so tm_mon 0 and tm_year 100 become month 1
  // of 2000.
  out.SetFields(fields.tm_mday, fields.tm_mon + 1, fields.tm_year + 1900, fields.tm_hour, fields.tm_min,
                fields.tm_sec, true);
}

void GGetCreationTime(const GPathName& path, GDateTime& out) { GGetFileTime(path, true, out); }

void GGetModificationTime(const GPathName& path, GDateTime& out) { GGetFileTime(path, false, out); }

void GSetFileTime(const GPathName& path, bool creation, const GDateTime& time) {
  GErrorContext::Scope scope(path);
  GPathName target = GResolveIfAlias(path);
  struct tm fields = {};
  time.ToTm(fields);
  // Reads the fields as UTC, the reverse of gmtime_r above; mktime would shift the time by the
  // local zone.
  int64_t seconds = timegm(&fields);
  // The fields carry whole seconds, so the fraction stored is this constant, 777000000
  // nanoseconds, which still fits an int.
  int error = PPosixFileSystem::SetTime(target, creation, seconds, kStoredMilliseconds * 1000000);
  if (error != 0) throw PWin32SystemException(error);
}
