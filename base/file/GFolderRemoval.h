#pragma once

class GPathName;

// Removal of folder contents and folder trees. The delete flags D say which kinds of entries
// may go and the descend flags S which kinds of folders are entered, both with the bits of
// GDirectoryIterator (kFiles, kFolders, kShortcuts, kHidden; -1 for all). A folder's entries are
// listed completely before anything is deleted. Links are removed as links: a shortcut's target
// is entered and deleted only when S has kShortcuts, any other link never. A common call is
// (-1, kFolders | kHidden): everything below and including the folder, shortcuts not followed.
// Failures of the deletions pass through; what was deleted before stays deleted.

// True when everything that was listed is gone. Files named ".DS_Store" always go. Contents of
// an entered folder are removed even when the folder itself stays. Raises 40068 for a relative
// path.
bool GDeleteFolderContents(const GPathName& folder, int deleteFlags, int descendFlags);
// False when the folder did not exist or is still there afterwards (some entry had to stay).
bool GDeleteFolderTree(const GPathName& folder, int deleteFlags, int descendFlags);
