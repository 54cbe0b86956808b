#pragma once

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

class GPathName;

// One look at the direct entries of a watched folder, and the removal of a sub-folder that has
// stood empty. Entries are classified without following links: a link to a folder is neither a
// file nor a sub-folder, so no walk ever leaves the input folder's tree through one, while a link
// to anything else is a file as the directory iterator has it.
class GQXFIMFolderListing {
 public:
  // Names in the order the file system returned them.
  GTable<GString> mFiles;
  GTable<GString> mFolders;
  // Names that are not valid UTF-8, as their bytes: no path can spell them, so they are reported
  // apart instead of reaching the wire, where they would make the engine refuse the whole call.
  GTable<GBuffer> mUndecodable;
  // A link of another user on the folder's path that stopped the listing (which then lists the
  // folder as gone); empty otherwise.
  GPathName mRefusedLink;

  // Lists the folder. followLink: a link at the folder's own name is followed (an input folder
  // that an administrator named through a link); a sub-folder is never entered through one.
  // Above it, only links of root or this account are followed, never another user's. A
  // folder that is gone (missing, no longer a folder, or a link where none is followed) lists as
  // empty; any other failure (no descriptors left, no access) raises PWin32SystemException, so
  // the known files are not reported removed on account of a passing fault.
  void List(const GPathName& folder, bool followLink);

  // Deletes the named files inside the folder (links themselves, never their targets; failures
  // are ignored), then the folder itself, which must be empty and must not be a link. Raises
  // GSimpleException 40068 for a relative path and PWin32SystemException when the folder cannot
  // be removed.
  static void RemoveFolder(const GPathName& folder, const GTable<GString>& names);

  // The bytes of an undecodable name as a log line can show them: printable ASCII as it is,
  // anything else as "\xNN".
  static GString Escape(const GBuffer& bytes);
};
