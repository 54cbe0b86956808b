#pragma once

class GPathName;

// Deletion of the files and sub-folders the cleaner manages. Paths come from other processes
// and from the cleaner's own data files, so each is taken only when it lies strictly below the
// output folder it was recorded for, and the way down from that folder never passes a symbolic
// link: each folder on the way is opened without following links, and the last entry is removed
// relative to its folder, as a link itself when it is one. A folder swapped for a link while the
// cleaner works therefore leads nowhere. The output folder itself is taken as configured.
// Failures raise PWin32SystemException: 5 for a path that is not below the folder, the error of
// the step that met a link or a non-folder on the way.

// True when the path lies strictly below the folder (texts only, GPathName::IsUnder) and the
// folder is absolute.
bool GQXCLIsInsideFolder(const GPathName& path, const GPathName& folder);
// A file already gone is no error.
void GQXCLDeleteFileBelow(const GPathName& folder, const GPathName& file);
// Removes an empty folder strictly below the folder; one already gone is no error. A folder that
// is not empty raises 145.
void GQXCLDeleteEmptyFolderBelow(const GPathName& folder, const GPathName& subFolder);
