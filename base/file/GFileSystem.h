#pragma once

class GBuffer;
class GFileKind;
class GPathName;
class GString;

// Existence tests, creation, copying, moving, renaming and deleting of files and folders. Every
// operation names its path (or both paths) in the error context for its duration, and system
// failures raise PWin32SystemException with the Windows error number of the failure. A symbolic
// link counts as a file unless its target is an existing folder; links whose name ends in ".lnk"
// are the shortcuts of GIsAlias.

// The empty path counts as an existing folder. Not-found answers false; other failures raise.
bool GFolderExists(const GPathName& path);
bool GFileExists(const GPathName& path);
// As above for absolute paths; a relative path or any GException gives false.
bool IsExistingFolder(const GPathName& path);
bool GSafeFileExists(const GPathName& path);

// Creates the folder with all missing ancestors; true when this call created it, false when it
// existed already.
bool GCreateFolder(const GPathName& path);
// Creates an empty file that must not exist yet (missing folders first); false when something
// of that name exists, which stays untouched.
bool GCreateNewFile(const GPathName& path);
// As GCreateNewFile; with setExtension the path first takes the kind's extension, so that on
// return it names the file that was asked for.
bool GCreateNewFileOfKind(GPathName& path, const GFileKind& kind, bool setExtension);

// Copies a file; the target's folder is created when missing. Without overwrite an existing
// target fails (error 80). A shortcut source copies its target's content.
void GCopyFile(const GPathName& source, const GPathName& target, bool overwrite);
// Copies into the folder under the source's leaf name (a shortcut's name without ".lnk").
void GCopyFileInto(const GPathName& source, const GPathName& folder, GPathName& target, bool overwrite);
// Writes the bytes as the file of that leaf name in the folder, as a whole: the name only ever
// shows the old file or the complete new one, also after a crash, and a link at the name is
// replaced, never written through. An existing file is replaced only when asked (else error 183,
// and it stays as it was). Leftovers of an interrupted write of the same name are removed.
void GWriteFileAtomically(const GPathName& folder, const GString& leaf, const GBuffer& bytes, bool replace);
// Moves a file into the folder (created when missing) under its own leaf name; an existing target
// is replaced only when asked (else error 183). Folders are not moved: error 2. Across file
// systems the file is copied, synced and only then removed from its source.
void GMove(const GPathName& source, const GPathName& folder, GPathName& newPath, bool replace);
void GMove(const GPathName& source, const GPathName& folder, bool replace);
// As GMove, but never copies: across file systems it fails with error 17 and the file stays.
void GMoveWithoutCopy(const GPathName& source, const GPathName& folder, GPathName& newPath, bool replace);
// The same under a new leaf name, in one step: the file is at its source or at its new name, never
// at a name in between.
void GMove(const GPathName& source, const GPathName& folder, const GString& newLeaf, GPathName& newPath,
           bool replace);
// Renames a file in its folder, never over an existing name; with setExtension the new name takes
// the kind's extension. A shortcut keeps its ".lnk". On success the path becomes the new path.
void GRename(GPathName& path, const GString& newLeaf, const GFileKind& kind, bool setExtension);
void GRename(GPathName& path, const GString& newLeaf);
// True when something was deleted; false when there was nothing to delete. A link is deleted
// itself, never its target.
bool GDeleteFile(const GPathName& path);
bool GDeleteFolder(const GPathName& path);
// False for a relative path or when the deletion raised; true otherwise (nothing to delete too).
bool GTryDeleteFile(const GPathName& path);

// Creates a new folder (isFile false) or empty file beside the template, named after it with a
// number in place of its 'X' field ("_X..." first, else the first 'X'; "XXXXX" is inserted when
// there is none: at the end of a folder name, before a file's extension). With setExtension a
// file takes the kind's extension. Raises 40063 when every number is taken.
void GMakeUniquePath(const GPathName& templatePath, bool isFile, GPathName& out, const GFileKind& kind,
                     bool setExtension);
void GMakeUniquePath(const GPathName& templatePath, bool isFile, GPathName& out);

// The kind registered for the path's extension (a shortcut's target's), made on the spot and
// registered when the extension is new.
GFileKind GGetFileKindByExtension(const GPathName& path);

// True when the file cannot be locked exclusively now (held by another opener), is open for
// writing (as far as a read lease tells: own files on a local file system), is missing, or is a
// folder.
bool GIsFileInUse(const GPathName& path);
