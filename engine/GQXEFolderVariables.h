#pragma once

class GPathName;
class GString;

// The folder variables of the paths in hot folder definition files, so that a stored path
// follows the machine's folders: the shared preferences folder ("%CorvaneGlobalPreferences%"),
// the resource folder ("%CorvaneResourceFolder%") and the system, local, network and user colour
// profile folders ("%SystemColorFolder%", "%LocalColorFolder%", "%NetworkColorFolder%",
// "%UserColorFolder%"). Only a leading folder is replaced, at a component boundary, so a name
// that merely contains a folder's text is left alone.
namespace GQXEFolderVariables {
// The path's text with its leading folder replaced by the folder's variable.
GString Substitute(const GPathName& path);
// The path with a leading variable replaced by its folder.
GPathName Expand(const GString& text);
}  // namespace GQXEFolderVariables
