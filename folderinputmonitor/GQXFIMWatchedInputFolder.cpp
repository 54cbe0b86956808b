/*
 * Keeps one job folder's table of watched folders: the input folder as root and the sub-folders
 * found below it. A check lists the root, then walks the sub-folders, and the table is brought up
 * to date after each listing, before the walk goes on. The known files live in the watched folders
 * themselves, so when an active one is dropped or stopped its files are reported as removed. The
 * table owns its objects through bare pointers, so an entry and its object must go together. The
 * stored job folder record steers all of this, and Update compares the new record with it before
 * replacing it.
 */
#include "folderinputmonitor/GQXFIMWatchedInputFolder.h"

#include <cstdio>

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/string/GString.h"
#include "folderinputmonitor/GQXFIMFolderListing.h"
#include "folderinputmonitor/GQXFIMIgnoredNames.h"
#include "folderinputmonitor/GQXFIMSubFolderIterator.h"
#include "folderinputmonitor/GQXFIMWatchedFolder.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"

namespace {

GString Address(const void* object) {
  char text[32];
  // On 64-bit Linux the text is at most 0x and 16 digits, 19 bytes with the terminator, so 32 are
  // enough.
  std::snprintf(text, sizeof text, "%p", object);
  return GString(text);
}

void WritePaths(GQXCDebugStream& out, const GTable<GPathName>& paths) {
  for (int i = 0; i < paths.Count(); ++i) out << "\n\t [" << i << "] " << paths[i];
}

}  // namespace

GQXFIMWatchedInputFolder::GQXFIMWatchedInputFolder(const JobFolderData& data) : mJobFolderData(data) { CreateRoot(); }

GQXFIMWatchedInputFolder::~GQXFIMWatchedInputFolder() { DestroyAll(); }

// Answers from the stored record, so Update must ask before it stores the new one.
bool GQXFIMWatchedInputFolder::IsWatchingSubFolders() const {
  return mJobFolderData.mSubFolderHandling != JobFolderData::kNoSubFolders;
}

void GQXFIMWatchedInputFolder::CreateRoot() {
  // Only the root passes true as the last argument: the input folder may be named through a link,
  // a sub-folder may not.
  GQXFIMWatchedFolder* root = new GQXFIMWatchedFolder(mJobFolderData.mPath, mJobFolderData.mActive,
                                                      mJobFolderData.mPreferOSCalls, IsWatchingSubFolders(), true);
  mWatchedFolders.Insert(mJobFolderData.mPath, root);
}

GQXFIMWatchedFolder* GQXFIMWatchedInputFolder::GetRoot() const { return FindWatchedFolder(mJobFolderData.mPath); }

GQXFIMWatchedFolder* GQXFIMWatchedInputFolder::FindWatchedFolder(const GPathName& folder) const {
  GQXFIMWatchedFolder* const* found = mWatchedFolders.Find(folder);
  return found != nullptr ? *found : nullptr;
}

void GQXFIMWatchedInputFolder::DestroyAll() {
  // From here until RemoveAll the table holds dangling pointers, so nothing may look a folder up
  // in between.
  for (GHashTableIterator<GPathName, GQXFIMWatchedFolder*> it(mWatchedFolders); it.Next();) delete it.Value();
  mWatchedFolders.RemoveAll();
}

void GQXFIMWatchedInputFolder::CheckFolder(GQXFIMWatchedFolder& folder, GTable<GPathName>& added,
                                           GTable<GPathName>& removed) {
  GTable<GPathName> addedSubFolders;
  GTable<GPathName> removedSubFolders;
  folder.CheckForChanges(added, removed, addedSubFolders, removedSubFolders);
  // Must follow the listing at once: the walk finds new sub-folders through the table, so they are
  // checked in the same pass. The files of lost sub-folders join the same removed list.
  UpdateWatchedFolders(addedSubFolders, removedSubFolders, removed);
}

void GQXFIMWatchedInputFolder::CheckForChanges(GTable<GPathName>& added, GTable<GPathName>& removed,
                                               GTable<GPathName>* replaced) {
  added.RemoveAll();
  removed.RemoveAll();
  if (replaced != nullptr) replaced->RemoveAll();
  if (!mJobFolderData.mActive) return;
  // Without a separate list a replaced file goes into added as well as removed, so a caller that
  // passes none finds the same path in both.
  GTable<GPathName>& again = replaced != nullptr ? *replaced : added;
  if (GQXFIMWatchedFolder* root = GetRoot()) {
    CheckFolder(*root, added, removed);
    root->TakeReplaced(again);
  }
  if (IsWatchingSubFolders()) {
    // Created only after the root's check, since the constructor reads the root's known
    // sub-folders at once and would miss those just found.
    GQXFIMSubFolderIterator walk(mWatchedFolders, mJobFolderData.mPath);
    GQXFIMWatchedFolder* folder = nullptr;
    while (walk.Next(folder)) {
      CheckFolder(*folder, added, removed);
      folder->TakeReplaced(again);
    }
  }
  // Replaced files need no test of their own: the listing that finds one puts it into removed too.
  if (added.Count() == 0 && removed.Count() == 0) return;
  GQXCDebugStream& out = GQXCDebugStream::Get();
  out << "GQXFIMWatchedInputFolder::CheckForChanges\n\tFilesToAdd: ";
  WritePaths(out, added);
  out << "\n\tFilesToRemove:";
  WritePaths(out, removed);
  out << "\n";
}

void GQXFIMWatchedInputFolder::UpdateWatchedFolders(const GTable<GPathName>& addedSubFolders,
                                                    const GTable<GPathName>& removedSubFolders,
                                                    GTable<GPathName>& removed) {
  for (int i = 0; i < removedSubFolders.Count(); ++i) {
    if (FindWatchedFolder(removedSubFolders[i]) == nullptr) continue;
    GQXCDebugStream::Get() << "\tRemoving folder from watched folders: " << removedSubFolders[i] << "\n";
    DestroyWithSubFolders(removedSubFolders[i], &removed);
  }
  for (int i = 0; i < addedSubFolders.Count(); ++i) {
    const GPathName& path = addedSubFolders[i];
    // Inserting over an existing entry would lose the only pointer to its object.
    if (FindWatchedFolder(path) != nullptr) continue;
    GQXCDebugStream::Get() << "\tAdding folder to watched folders: " << path << "\n";
    mWatchedFolders.Insert(path, new GQXFIMWatchedFolder(path, mJobFolderData.mActive, mJobFolderData.mPreferOSCalls,
                                                         IsWatchingSubFolders()));
  }
}

// A folder that went away took its sub-folders with it: their files are gone for the engine too,
// and their watched folders would otherwise stay behind, never walked again.
void GQXFIMWatchedInputFolder::DestroyWithSubFolders(const GPathName& folder, GTable<GPathName>* removed) {
  GTable<GPathName> pending;
  pending.Append(folder);
  while (pending.Count() > 0) {
    // A copy, because the entry it comes from is removed on the next line.
    const GPathName path = pending.Last();
    pending.RemoveAt(pending.Count() - 1);
    GQXFIMWatchedFolder* watched = FindWatchedFolder(path);
    if (watched == nullptr) continue;
    if (removed != nullptr) watched->AppendKnownFiles(*removed);
    // Must come before the delete: the sub-folders' paths are known only to this object. With a,
    // a/b and a/b/c watched, a brings in a/b, which in turn brings in a/b/c.
    watched->AppendKnownSubFolders(pending);
    mWatchedFolders.Remove(path);
    delete watched;
  }
}

// Fills added and removed with what the change of record alone means for the engine; no listing is
// made here. A new path or force starts over with a fresh root, other changes keep the known
// files.
void GQXFIMWatchedInputFolder::Update(const JobFolderData& data, GTable<GPathName>& added, GTable<GPathName>& removed,
                                      bool force) {
  added.RemoveAll();
  removed.RemoveAll();
  const bool wasActive = mJobFolderData.mActive;
  if (data.mPath != mJobFolderData.mPath || force) {
    // An inactive folder has nothing to take back: its files were reported removed when it was
    // switched off. The new root knows no files, so its first listing reports those present as
    // added, even under an unchanged path.
    if (wasActive) {
      for (GHashTableIterator<GPathName, GQXFIMWatchedFolder*> it(mWatchedFolders); it.Next();)
        it.Value()->AppendKnownFiles(removed);
    }
    DestroyAll();
    mJobFolderData = data;
    CreateRoot();
    return;
  }

  GQXFIMWatchedFolder* root = GetRoot();
  const bool watchedSubFolders = IsWatchingSubFolders();
  const bool watchSubFolders = data.mSubFolderHandling != JobFolderData::kNoSubFolders;
  // Sub-folders first: those that are dropped are reported removed exactly when the engine was
  // told of their files, that is when the folder was active; a change of Active in the same
  // record then applies to what is left.
  if (data.mSubFolderHandling != mJobFolderData.mSubFolderHandling && root != nullptr) {
    root->SetWatchingSubFolders(watchSubFolders);
    if (watchedSubFolders && !watchSubFolders) {
      GTable<GPathName> subFolders;
      root->AppendKnownSubFolders(subFolders);
      // If sub-folders are watched again later, the root must find them new; were they still
      // known, its listing would not report them and no watched folders would be made for them.
      root->ForgetSubFolders();
      // The paths are collected first, so that the table is not changed while it is being
      // iterated.
      GTable<GPathName> others;
      for (GHashTableIterator<GPathName, GQXFIMWatchedFolder*> it(mWatchedFolders); it.Next();)
        if (it.Key() != mJobFolderData.mPath) others.Append(it.Key());
      for (int i = 0; i < others.Count(); ++i) {
        GQXFIMWatchedFolder* folder = FindWatchedFolder(others[i]);
        if (wasActive) folder->AppendKnownFiles(removed);
        mWatchedFolders.Remove(others[i]);
        delete folder;
      }
    }
  }
  if (data.mActive != wasActive) {
    GTable<GQXFIMWatchedFolder*> folders;
    if (root != nullptr) folders.Append(root);
    GQXFIMSubFolderIterator walk(mWatchedFolders, mJobFolderData.mPath);
    GQXFIMWatchedFolder* folder = nullptr;
    while (walk.Next(folder)) folders.Append(folder);
    for (int i = 0; i < folders.Count(); ++i) {
      folders[i]->SetActive(data.mActive);
      // Known files are handed over here because later listings report only differences. If one
      // record switches off both the folder and its sub-folders, the sub-folders' files were
      // reported above and only the root's are left, so none is reported twice.
      folders[i]->AppendKnownFiles(data.mActive ? added : removed);
    }
  }
  mJobFolderData = data;
}

void GQXFIMWatchedInputFolder::RemoveEmptySubFolders() {
  if (!mJobFolderData.mRemoveEmptySubFolders || !mJobFolderData.mActive || !IsWatchingSubFolders()) return;
  // Collected before anything is removed. A folder with a known sub-folder does not count as
  // empty, so a nested chain goes from the inside out: with a/b empty, b goes first, and the 60
  // seconds of a start at a later listing that finds a empty.
  GTable<GPathName> empty;
  {
    GQXFIMSubFolderIterator walk(mWatchedFolders, mJobFolderData.mPath);
    GQXFIMWatchedFolder* folder = nullptr;
    while (walk.Next(folder))
      if (folder->HasBeenEmptyLongEnough()) empty.Append(folder->GetFolderPath());
  }
  // Files with these names are left out of the known files, so a folder that counts as empty may
  // still hold some on disk; the removal is therefore given the names.
  GTable<GString> ignored;
  GQXFIMIgnoredNames::GetAll(ignored);
  for (int i = 0; i < empty.Count(); ++i) {
    const GPathName& path = empty[i];
    // Only what lies below the input folder is ever removed, whatever the walk met.
    if (!path.IsUnder(mJobFolderData.mPath)) continue;
    // No removed list is passed, since an empty folder has no known files to report.
    DestroyWithSubFolders(path, nullptr);
    try {
      GQXFIMFolderListing::RemoveFolder(path, ignored);
      // The parent forgets the folder only after a successful removal. After a failure it still
      // knows it and would not report it as new, so the handler below has to put the watched
      // folder back itself.
      if (GQXFIMWatchedFolder* parent = FindWatchedFolder(path.GetParent())) parent->RemoveSubFolder(path);
    } catch (const GException& exception) {
      GQXCDebugStream::Get() << "GQXFIMWatchedInputFolder::RemoveEmptySubFolders " << path << ": " << exception << "\n";
      // Watched again; tried once it has stood empty for another 60 seconds.
      mWatchedFolders.Insert(path, new GQXFIMWatchedFolder(path, mJobFolderData.mActive, mJobFolderData.mPreferOSCalls,
                                                           IsWatchingSubFolders()));
    }
  }
}

void GQXFIMWatchedInputFolder::Dump(GQXCDumpStream& out) const {
  out << "\nGQXFIMWatchedInputFolder\n------------------------\nAddress = " << Address(this) << "\nmJobFolderData = ";
  GQXCDumpPrinters::WriteJobFolder(out, mJobFolderData);
  out << "\nmWatchedFolders = ";
  for (GHashTableIterator<GPathName, GQXFIMWatchedFolder*> it(mWatchedFolders); it.Next();) {
    out << "\n\t" << it.Key().GetInternalString() << " - ";
    it.Value()->Dump(out);
  }
  out << "\n";
}
