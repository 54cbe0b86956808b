/*
 * Works out the root from the path's spelling where it can, and asks PPosixFileSystem only for
 * rooted paths without a volume prefix. The drive type is then judged from that root: no root
 * gives kDriveUnknown, and a server share is kDriveRemote without a further query.
 */
#include "base/file/GVolume.h"

#include "base/error/GErrorContext.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GAlias.h"
#include "base/file/PPosixFileSystem.h"
#include "base/path/GPathName.h"

namespace {
bool IsServerPath(const GPathName& path) {
  const GString& text = path.GetPathString();
  return text.UnitLength() >= 2 && text.UnitAt(0) == u'/' && text.UnitAt(1) == u'/';
}
}  // namespace

bool GGetMountRoot(const GPathName& path, GPathName& root) {
  if (IsServerPath(path)) {
    GString text = path.GetPathString();
    // The search starts past the two leading slashes. For //srv/pub/a serverEnd is 5 and shareEnd
    // 9, so the root is //srv/pub; //srv and //srv/ name no share and fail.
    int serverEnd = text.FindChar(u'/', 2);
    if (serverEnd < 0 || serverEnd == text.UnitLength() - 1) {
      root.Clear();
      return false;
    }
    int shareEnd = text.FindChar(u'/', serverEnd + 1);
    root.SetPathString(shareEnd < 0 ? text : text.Mid(0, shareEnd));
    return true;
  }
  if (!path.IsRooted() || path.GetVolumePrefixLength() != 0) {
    // Drive paths keep their drive as the root; relative paths have none.
    root = path.GetVolume();
    return !root.IsEmpty();
  }
  GErrorContext::Scope scope(path);
  GString mount;
  int error = PPosixFileSystem::GetMountPoint(path, mount);
  if (error != 0) throw PWin32SystemException(error);
  root.SetPathString(mount);
  return true;
}

int GGetDriveType(const GPathName& path, bool followShortcut) {
  GPathName target = followShortcut ? GResolveIfAlias(path) : path;
  GPathName root;
  if (!GGetMountRoot(target, root)) return kDriveUnknown;
  if (IsServerPath(root)) return kDriveRemote;
  return PPosixFileSystem::GetDriveType(root);
}
