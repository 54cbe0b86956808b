/*
 * Makes, recognises and resolves shortcuts through PPosixFileSystem, turning its error codes into
 * exceptions, except that the two tests answer false for a missing path. The tests look at the
 * link and not at its target, so a shortcut whose target is gone still counts as one.
 */
#include "base/file/GAlias.h"

#include "base/error/GErrorContext.h"
#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/PPosixFileSystem.h"
#include "base/path/GPathName.h"

namespace {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAliasMessage = 40078;

bool HasAliasExtension(const GPathName& path) { return path.GetExtension() == GString("lnk"); }
}  // namespace

bool GIsAlias(const GPathName& path) {
  GErrorContext::Scope scope(path);
  PPosixFileStatus status = PPosixFileSystem::GetStatus(path, false);
  if (status.error == kFileNotFound || status.error == kPathNotFound) return false;
  if (status.error != 0) throw PWin32SystemException(status.error);
  return status.isLink && HasAliasExtension(path);
}

void GResolveAlias(const GPathName& shortcut, GPathName& target) {
  GErrorContext::Scope scope(shortcut);
  GString text;
  int error = PPosixFileSystem::ReadLink(shortcut, text);
  if (error != 0) throw PWin32SystemException(error);
  GPathName linked(text);
  // For a shortcut in /a/b, the link text c/d gives /a/b/c/d, whatever the current directory is.
  if (linked.IsRelative()) linked = GPathName(shortcut.GetParent(), text);
  target = linked;
}

GPathName GResolveIfAlias(const GPathName& path) {
  ThrowIfRelativePath(path);
  // A missing path comes back unchanged. One link is read, so a shortcut to a second shortcut
  // gives that second shortcut.
  if (!GIsAlias(path)) return path;
  GPathName target;
  GResolveAlias(path, target);
  return target;
}

void GCreateAlias(const GPathName& target, GPathName& shortcut) {
  // Changes the caller's path, so that it names the link really made: notes becomes notes.lnk.
  if (!HasAliasExtension(shortcut)) shortcut.SetLeafName(GStringConcat(shortcut.GetLeafName(), GString(".lnk")));
  GErrorContext::Scope scope(kAliasMessage, shortcut, target);
  int error = PPosixFileSystem::MakeLink(target.GetNativePath(), shortcut);
  if (error != 0) throw PWin32SystemException(error);
}

bool GIsLink(const GPathName& path) {
  GErrorContext::Scope scope(path);
  PPosixFileStatus status = PPosixFileSystem::GetStatus(path, false);
  if (status.error == kFileNotFound || status.error == kPathNotFound) return false;
  if (status.error != 0) throw PWin32SystemException(status.error);
  return status.isLink;
}
