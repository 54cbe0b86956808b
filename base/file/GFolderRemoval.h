#pragma once

class GPathName;

// Removal of folder contents and folder trees. The delete flags D say which kinds of entries
// may go and the descend flags S which kinds of folders are entered, both with the bits of
// GDirectoryIterator (kFiles, kFolders, kShortcuts, kHidden; -1 for all). A folder's entries are
// listed completely before anything is deleted. A common call is (-1, kFolders | kHidden):
// everything below and including the folder, shortcuts not followed.
//
// Others may change the tree while it is removed, so the walk holds each folder open and names
// every entry relative to it without following a link: an entry swapped for a link after it was
// looked at is never entered, so nothing outside the tree goes through it. Links are removed as
// links. A shortcut's target is entered and deleted only when S has kShortcuts and the target
// lies inside the tree being removed (and is not a folder being removed already); a shortcut to
// anywhere else goes as the link alone. The folder named by the caller is taken as it stands.
// Failures of the deletions pass through; what was deleted before stays deleted.

// True when everything that was listed is gone. Files named ".DS_Store" always go. Contents of
// an entered folder are removed even when the folder itself stays. Raises 40068 for a relative
// path.
bool GDeleteFolderContents(const GPathName& folder, int deleteFlags, int descendFlags);
// False when the folder did not exist or is still there afterwards (some entry had to stay).
bool GDeleteFolderTree(const GPathName& folder, int deleteFlags, int descendFlags);

// For tests: called with each listed entry's path after the entry was looked at and before
// anything is done with it, so a test can change the tree at exactly that moment. Null, the
// default, calls nothing.
using GFolderRemovalHook = void (*)(const GPathName& entry);
void GSetFolderRemovalHook(GFolderRemovalHook hook);
