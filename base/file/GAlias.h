#pragma once

class GPathName;

// Shortcuts: symbolic links whose name has the extension "lnk" (exactly, case matters).
bool GIsAlias(const GPathName& path);
// The shortcut's target; a relative link text is taken from the shortcut's folder.
void GResolveAlias(const GPathName& shortcut, GPathName& target);
// The target of a shortcut, else the path itself. Raises 40068 for a relative path.
GPathName GResolveIfAlias(const GPathName& path);
// Makes a shortcut to the target; ".lnk" is appended to the shortcut's name when it lacks it.
void GCreateAlias(const GPathName& target, GPathName& shortcut);
// True when the path is a symbolic link, a shortcut or not.
bool GIsLink(const GPathName& path);
