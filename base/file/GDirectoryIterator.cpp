/*
 * Walks a folder tree one entry per call, as a state machine that hands sub-folders and followed
 * shortcuts to a nested iterator of the same class. Start settles what is listed and Init arms the
 * machine; Next then fetches an entry and asks Accept whether to report it. Accept may also set up
 * the nested iterator, which later calls drain before the outer listing goes on where it stopped.
 */
#include "base/file/GDirectoryIterator.h"

#include "base/error/GThrowHelpers.h"
#include "base/file/GAlias.h"

namespace {
bool IsHiddenName(const GString& name) {
  GString copy = name;
  copy.MakeUnicode();
  return !copy.IsEmpty() && copy.UnitAt(0) == u'.';
}

bool IsDotName(const GString& name) { return name == GString(".") || name == GString(".."); }

// With flags 2 (kFolders) a hidden folder is refused; with 10 (kFolders and kHidden) it is
// allowed.
bool Allows(int flags, int kind, bool hidden) {
  return (flags & kind) != 0 && (!hidden || (flags & GDirectoryIterator::kHidden) != 0);
}
}  // namespace

GDirectoryIterator::GDirectoryIterator()
    : mState(kEnded), mReportFlags(0), mDescendFlags(0), mSingleItem(false) {}

GDirectoryIterator::~GDirectoryIterator() = default;

bool GDirectoryIterator::Start(const GPathName& folder, int reportFlags, int descendFlags) {
  ThrowIfRelativePath(folder);
  if (GIsAlias(folder)) {
    GPathName target;
    GResolveAlias(folder, target);
    Init(target, reportFlags, descendFlags, false);
  } else {
    Init(folder, reportFlags, descendFlags, false);
  }
  return true;
}

void GDirectoryIterator::Init(const GPathName& folder, int reportFlags, int descendFlags, bool singleItem) {
  mListing.Close();
  mNested.Reset(nullptr);
  mFolder = folder;
  mReportFlags = reportFlags;
  mDescendFlags = descendFlags;
  mSingleItem = singleItem;
  mState = kFirstEntry;
}

void GDirectoryIterator::Reset() {
  mListing.Close();
  mNested.Reset(nullptr);
  mState = kEnded;
}

bool GDirectoryIterator::Next(GPathName& out) {
  for (;;) {
    PPosixDirectoryEntry entry;
    switch (mState) {
      case kEnded:
        return false;
      case kFirstEntry:
        // The target of a followed shortcut: the item itself goes through Accept once, so a target
        // that is a folder can be reported and then entered.
        if (mSingleItem) {
          if (!PPosixDirectoryListing::Describe(mFolder, entry)) {
            out.Clear();
            mState = kEnded;
            return false;
          }
          out = mFolder;
          mState = kNextEntry;
          break;
        }
        if (!mListing.Open(mFolder)) {
          out.Clear();
          mState = kEnded;
          return false;
        }
        mState = kNextEntry;
        continue;
      case kNextEntry:
        if (mSingleItem || !mListing.Next(entry)) {
          mListing.Close();
          out.Clear();
          mState = kEnded;
          return false;
        }
        // Must be skipped before Accept, which would otherwise descend into the folder itself or
        // its parent without end.
        if (IsDotName(entry.name)) continue;
        out = GPathName(mFolder, entry.name);
        break;
      default:  // inside a sub-folder or a followed shortcut
        if (mNested->Next(out)) return true;
        out.Clear();
        // The nested walk is over; mListing stayed open meanwhile, so the next pass reads the
        // entry after the folder or shortcut.
        mNested.Reset(nullptr);
        mState = kNextEntry;
        continue;
    }
    // A refused entry may still have been entered. Reporting kFiles and descending kFolders,
    // folder a is passed over here and the next pass returns a/b.
    if (Accept(entry, out)) return true;
  }
}

bool GDirectoryIterator::Accept(const PPosixDirectoryEntry& entry, const GPathName& path) {
  bool hidden = IsHiddenName(entry.name);
  if (entry.isFolder) {
    if (Allows(mDescendFlags, kFolders, hidden)) {
      mNested.Reset(new GDirectoryIterator);
      mNested->Init(path, mReportFlags, mDescendFlags, false);
      // Takes effect at the next pass of Next, which is why a reported folder comes out before its
      // contents.
      mState = kInSubFolder;
    }
    return Allows(mReportFlags, kFolders, hidden);
  }
  bool shortcut = entry.isLink && path.GetExtension() == GString("lnk");
  if (shortcut) {
    if (Allows(mDescendFlags, kShortcuts, hidden)) {
      GPathName target;
      // Read before the state changes: if this raises, the state is still kNextEntry and a further
      // call goes on with the next entry.
      GResolveAlias(path, target);
      mNested.Reset(new GDirectoryIterator);
      mNested->Init(target, mReportFlags, mDescendFlags, true);
      mState = kInShortcut;
    }
    return Allows(mReportFlags, kShortcuts, hidden);
  }
  // Any other link shows what it points to but is never entered.
  return Allows(mReportFlags, entry.isLink && entry.targetIsFolder ? kFolders : kFiles, hidden);
}
