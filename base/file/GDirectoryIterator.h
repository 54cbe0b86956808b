#pragma once

#include "base/file/PPosixDirectoryListing.h"
#include "base/holder/GAutoPtr.h"
#include "base/path/GPathName.h"

// Lists the entries of a folder, depth first: a folder is reported before its contents and a
// shortcut before its target. Entries are classified without following links: a sub-folder is
// entered only when it is a real folder, and a shortcut (a link named "*.lnk") only when the
// descend flags ask for kShortcuts. Any other link is reported as what its target is but never
// entered, so that a listing never leaves the tree through a link. "." and ".." are never
// reported; hidden entries are those whose name begins with '.'.
class GDirectoryIterator {
 public:
  // Entry kinds, for the report flags and the descend flags (-1 reports everything).
  enum {
    kFiles = 1,      // report files that are not shortcuts
    kFolders = 2,    // report folders / list the contents of sub-folders
    kShortcuts = 4,  // report shortcuts / follow them and list their targets
    kHidden = 8,     // also report / descend into hidden entries
  };
  enum State {
    kFirstEntry = 1,
    kNextEntry = 2,
    kInSubFolder = 3,
    kInShortcut = 4,
    kEnded = 5,
  };

  GDirectoryIterator();
  ~GDirectoryIterator();
  GDirectoryIterator(const GDirectoryIterator&) = delete;
  GDirectoryIterator& operator=(const GDirectoryIterator&) = delete;

  // Raises 40068 for a relative path. A shortcut lists its target. Always true.
  bool Start(const GPathName& folder, int reportFlags, int descendFlags);
  // The next accepted entry's full path; false (and the empty path) when the listing has ended.
  // A folder that cannot be listed yields nothing.
  bool Next(GPathName& out);
  void Reset();
  int GetState() const { return mState; }

 private:
  void Init(const GPathName& folder, int reportFlags, int descendFlags, bool singleItem);
  // Step 5 and 6 of a listing: descends where asked and tells whether the entry is reported.
  bool Accept(const PPosixDirectoryEntry& entry, const GPathName& path);

  int mState;
  GPathName mFolder;  // the folder listed, or with mSingleItem the one item looked at
  PPosixDirectoryListing mListing;
  int mReportFlags;
  int mDescendFlags;
  bool mSingleItem;
  GAutoPtr<GDirectoryIterator> mNested;
};
