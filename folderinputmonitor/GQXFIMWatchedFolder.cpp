#include "folderinputmonitor/GQXFIMWatchedFolder.h"

#include <cstdio>
#include <set>
#include <string>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GVolume.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "folderinputmonitor/GQXFIMClock.h"
#include "folderinputmonitor/GQXFIMFolderListing.h"
#include "folderinputmonitor/GQXFIMIgnoredNames.h"
#include "folderinputmonitor/GQXFIMWatchedFolderImp.h"
#include "folderinputmonitor/PQXFIMInotifyWatchedFolderImp.h"
#include "server/GQXCDumpStream.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {

constexpr int32_t kMsgLinkRefused = 40700050;

// The file's companion rule: "._name" (a resource fork left by a Mac) and "_name" stand for
// "name" in the same folder; the prefix length, or 0 for any other name.
int CompanionPrefixLength(const GString& leaf) {
  GString name(leaf);
  name.MakeUnicode();
  if (name.UnitLength() > 1 && name.UnitAt(0) == u'_') return 1;
  if (name.UnitLength() > 2 && name.UnitAt(0) == u'.' && name.UnitAt(1) == u'_') return 2;
  return 0;
}

bool IsRemoteVolume(const GPathName& folder) {
  try {
    return GGetDriveType(folder, false) == kDriveRemote;
  } catch (const GException&) {
    return false;
  }
}

std::string Bytes(const GString& name) {
  const GBuffer bytes = name.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

GString Address(const void* object) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", object);
  return GString(text);
}

}  // namespace

GQXFIMWatchedFolder::GQXFIMWatchedFolder(const GPathName& folder, bool active, bool preferPlatformCalls,
                                         bool watchingSubFolders, bool inputFolder)
    : mFolderPath(folder),
      mPreferPlatformCalls(preferPlatformCalls),
      mWatchingSubFoldersEnabled(watchingSubFolders),
      mInputFolder(inputFolder),
      mHasTimeSinceEmpty(false),
      mTimeSinceEmpty(0.0),
      mTimeBeginPreviousIterate(GQXFIMClock::Now()),
      mElapsedSecondsInPreviousIteration(0) {
  if (active) CreatePlatformImp();
}

GQXFIMWatchedFolder::~GQXFIMWatchedFolder() = default;

void GQXFIMWatchedFolder::CreatePlatformImp() {
  ThrowIfRelativePath(mFolderPath);
  // Change notifications do not reach across a network file system: such a folder is polled.
  if (mPreferPlatformCalls && !IsRemoteVolume(mFolderPath)) {
    try {
      mWatchedFolderImp.Reset(new PQXFIMInotifyWatchedFolderImp(mFolderPath, mWatchingSubFoldersEnabled, mInputFolder));
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "GQXFIMWatchedFolder failed to create platform imp: " << exception << "\n";
    }
  }
  if (!mWatchedFolderImp) mWatchedFolderImp.Reset(new GQXFIMWatchedFolderImp(mFolderPath));
}

void GQXFIMWatchedFolder::SetActive(bool active) {
  if (active) {
    if (!mWatchedFolderImp) CreatePlatformImp();
  } else {
    mWatchedFolderImp.Reset(nullptr);
  }
}

void GQXFIMWatchedFolder::SetWatchingSubFolders(bool watching) {
  mWatchingSubFoldersEnabled = watching;
  if (mWatchedFolderImp) mWatchedFolderImp->SetWatchSubFolders(watching);
  if (!watching) mHasTimeSinceEmpty = false;
}

void GQXFIMWatchedFolder::ForgetSubFolders() { mSubFolders.RemoveAll(); }

void GQXFIMWatchedFolder::RemoveSubFolder(const GPathName& folder) { mSubFolders.Remove(folder); }

void GQXFIMWatchedFolder::AppendKnownFiles(GTable<GPathName>& files) const {
  GHashTableIterator<GPathName, bool> it(mFiles);
  while (it.Next()) files.Append(it.Key());
}

void GQXFIMWatchedFolder::AppendKnownSubFolders(GTable<GPathName>& folders) const {
  GHashTableIterator<GPathName, bool> it(mSubFolders);
  while (it.Next()) folders.Append(it.Key());
}

bool GQXFIMWatchedFolder::HasBeenEmptyLongEnough() const {
  return mHasTimeSinceEmpty && GQXFIMClock::Now() - mTimeSinceEmpty > kEmptySecondsBeforeRemoval;
}

void GQXFIMWatchedFolder::CheckForChanges(GTable<GPathName>& added, GTable<GPathName>& removed,
                                          GTable<GPathName>& addedSubFolders, GTable<GPathName>& removedSubFolders) {
  // A folder whose listing took n seconds is not listed again within 2n seconds of that
  // listing's start, so slow folders are not listed back to back.
  const double elapsed = GQXFIMClock::Now() - mTimeBeginPreviousIterate;
  if (elapsed <= 2.0 * mElapsedSecondsInPreviousIteration) return;
  if (!mWatchedFolderImp || !mWatchedFolderImp->HasChanged()) return;

  mTimeBeginPreviousIterate = GQXFIMClock::Now();
  IterateFilesOnDisk(added, removed);
  mElapsedSecondsInPreviousIteration = static_cast<int>(GQXFIMClock::Now() - mTimeBeginPreviousIterate);

  if (!mWatchingSubFoldersEnabled) return;
  IterateSubFoldersOnDisk(addedSubFolders, removedSubFolders);
  const bool empty = mFiles.IsEmpty() && mSubFolders.IsEmpty();
  if (empty && !mHasTimeSinceEmpty) {
    mHasTimeSinceEmpty = true;
    mTimeSinceEmpty = GQXFIMClock::Now();
  } else if (!empty) {
    mHasTimeSinceEmpty = false;
  }
}

void GQXFIMWatchedFolder::IterateFilesOnDisk(GTable<GPathName>& added, GTable<GPathName>& removed) {
  for (GHashTableIterator<GPathName, bool> it(mFiles); it.Next();) mFiles.Insert(it.Key(), false);
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive()) {
    GString now;
    GDateTime().ToPdfDateString(now);
    debug << "GQXFIMWatchedFolder::IterateFilesOnDisk " << now << "\n\tWatching " << mFolderPath << "\n";
  }

  std::set<std::string> recreated;
  if (mWatchedFolderImp) mWatchedFolderImp->TakeRecreated(recreated);
  GQXFIMFolderListing listing;
  listing.List(mFolderPath, mInputFolder);
  LogRefusedLink(listing.mRefusedLink);
  mListedSubFolders.CopyFrom(listing.mFolders);
  mListedUndecodable.CopyFrom(listing.mUndecodable);
  LogUndecodableNames();

  // Events that came while listing count: a file created meanwhile is listed with its writer known.
  if (mWatchedFolderImp) mWatchedFolderImp->CollectEvents();
  const int firstAdded = added.Count();
  for (int i = 0; i < listing.mFiles.Count(); ++i) {
    const GString& name = listing.mFiles[i];
    if (GQXFIMIgnoredNames::Contains(name)) continue;
    // A file its writer still has open is left out as if it were not there yet: a known one is
    // reported gone, and reported again once the writer has closed it, so that the engine's
    // stability wait starts from the end of the writing.
    if (mWatchedFolderImp && mWatchedFolderImp->IsBeingWritten(name)) {
      GQXCDebugStream::Get() << "\tStill being written " << GPathName(mFolderPath, name) << "\n";
      continue;
    }
    const GPathName path(mFolderPath, name);
    if (!mFiles.Contains(path)) {
      added.Append(path);
      GQXCDebugStream::Get() << "\tAdded file " << path << "\n";
    } else if (!recreated.empty() && recreated.count(Bytes(name)) != 0) {
      removed.Append(path);
      mReplaced.Append(path);
      GQXCDebugStream::Get() << "\tReplaced file " << path << "\n";
    }
    mFiles.Insert(path, true);
  }

  // From the last new file to the first: a companion of a file known at that moment is dropped,
  // and found (and dropped) again by every later listing while that file is known.
  for (int i = added.Count() - 1; i >= firstAdded; --i) {
    const GString leaf = added[i].GetLeafName();
    const int prefix = CompanionPrefixLength(leaf);
    if (prefix == 0) continue;
    GString name(leaf);
    name.MakeUnicode();
    const GPathName companion(mFolderPath, name.Mid(prefix, name.UnitLength() - prefix));
    if (!mFiles.Contains(companion)) continue;
    mFiles.Remove(added[i]);
    added.RemoveAt(i);
  }

  GTable<GPathName> gone;
  for (GHashTableIterator<GPathName, bool> it(mFiles); it.Next();)
    if (!it.Value()) gone.Append(it.Key());
  for (int i = 0; i < gone.Count(); ++i) {
    removed.Append(gone[i]);
    GQXCDebugStream::Get() << "\tRemoved file " << gone[i] << "\n";
    mFiles.Remove(gone[i]);
  }
}

void GQXFIMWatchedFolder::TakeReplaced(GTable<GPathName>& files) {
  for (int i = 0; i < mReplaced.Count(); ++i) files.Append(mReplaced[i]);
  mReplaced.RemoveAll();
}

// The last listing's direct sub-folders against the known ones; no name is ignored here.
void GQXFIMWatchedFolder::IterateSubFoldersOnDisk(GTable<GPathName>& added, GTable<GPathName>& removed) {
  for (GHashTableIterator<GPathName, bool> it(mSubFolders); it.Next();) mSubFolders.Insert(it.Key(), false);
  for (int i = 0; i < mListedSubFolders.Count(); ++i) {
    const GPathName path(mFolderPath, mListedSubFolders[i]);
    if (!mSubFolders.Contains(path)) added.Append(path);
    mSubFolders.Insert(path, true);
  }
  GTable<GPathName> gone;
  for (GHashTableIterator<GPathName, bool> it(mSubFolders); it.Next();)
    if (!it.Value()) gone.Append(it.Key());
  for (int i = 0; i < gone.Count(); ++i) {
    removed.Append(gone[i]);
    mSubFolders.Remove(gone[i]);
  }
}

// A name no path can spell is left out of the lists, so that the rest of the change set reaches
// the engine; it is logged once while it stays.
// Once for each link that keeps the folder from being watched, while it stands.
void GQXFIMWatchedFolder::LogRefusedLink(const GPathName& link) {
  if (link.IsEmpty()) {
    mLoggedRefusedLink.Clear();
    return;
  }
  if (link.Compare(mLoggedRefusedLink)) return;
  mLoggedRefusedLink = link;
  GQXCDataString message(kMsgLinkRefused);
  message.AddPathName(mFolderPath);
  message.AddPathName(link);
  GQXCLogSupport::Log(message);
  GQXCDebugStream::Get() << "GQXFIMWatchedFolder: " << mFolderPath << " is not watched: " << link
                         << " is a symbolic link of another user" << std::endl;
}

void GQXFIMWatchedFolder::LogUndecodableNames() {
  for (int i = 0; i < mListedUndecodable.Count(); ++i) {
    const GBuffer& name = mListedUndecodable[i];
    if (mLoggedUndecodable.Contains(name)) continue;
    GString line("GQXFIMWatchedFolder: skipped a name that is not UTF-8 in ");
    line += mFolderPath.GetInternalString();
    line += GString(": ");
    line += GQXFIMFolderListing::Escape(name);
    GQXCDebugOutput::WriteAt(0, line);
  }
  mLoggedUndecodable.CopyFrom(mListedUndecodable);
}

void GQXFIMWatchedFolder::Dump(GQXCDumpStream& out) const {
  out << "\nGQXFIMWatchedFolder\n-------------------\nAddress = " << Address(this) << "\nmFiles = ";
  for (GHashTableIterator<GPathName, bool> it(mFiles); it.Next();) out << "\n\t" << it.Key().GetInternalString();
  out << "\nmSubFolders = ";
  for (GHashTableIterator<GPathName, bool> it(mSubFolders); it.Next();)
    out << "\n\t" << it.Key().GetInternalString();
  out << "\nmFolderPath = " << mFolderPath.GetInternalString() << "\nmPreferPlatformCalls = " << mPreferPlatformCalls
      << "\nmWatchingSubFoldersEnabled = " << mWatchingSubFoldersEnabled
      << "\nmWatchedFolderImp = " << Address(mWatchedFolderImp.Get())
      << "\nmTimeSinceEmpty = " << Address(mHasTimeSinceEmpty ? &mTimeSinceEmpty : nullptr) << "\n";
  const double now = GQXFIMClock::Now();
  if (mHasTimeSinceEmpty) out << "*mTimeSinceEmpty = " << static_cast<int>(now - mTimeSinceEmpty) << " s ago\n";
  out << "mTimeBeginPreviousIterate = " << static_cast<int>(now - mTimeBeginPreviousIterate) << " s ago"
      << "\nmElapsedSecondsInPreviousIteration = " << mElapsedSecondsInPreviousIteration << "\n";
}
