#pragma once

#include <cstdint>
#include <memory>

#include "base/container/GTable.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

class GPathName;

// One folder of a tree under removal, held open by its descriptor. Every look-up, opening and
// removal names an entry relative to this folder and never follows a link in that last step, so
// an entry swapped for a link after it was looked at is at worst removed as the link: nothing
// outside the tree is ever entered through it. Failures answer the Windows error number.
class PPosixRemovalFolder {
 public:
  // What an entry is, as seen without following it; a link's kind says what its target is.
  enum Kind { kGone, kFile, kFolder, kLinkToFolder, kOtherLink };

  struct Entry {
    GString name;
    GBuffer native;  // the name's bytes as the system holds them
    Kind kind = kGone;
  };

  ~PPosixRemovalFolder();
  PPosixRemovalFolder(const PPosixRemovalFolder&) = delete;
  PPosixRemovalFolder& operator=(const PPosixRemovalFolder&) = delete;

  // Opens the folder at the path; a link as its last component is refused (error 1921, as for a
  // link that cannot be followed), so the caller decides about links itself.
  static std::unique_ptr<PPosixRemovalFolder> Open(const GPathName& path, int& error);
  // Opens the entry as a folder; null when it is not (any longer) a folder itself.
  std::unique_ptr<PPosixRemovalFolder> OpenEntry(const GBuffer& native, int& error) const;
  // Every entry but "." and "..", classified; false when the folder cannot be listed.
  bool List(GTable<Entry>& entries) const;
  Kind Classify(const GBuffer& native) const;
  // Removes a file or a link itself; 0 when done or when the entry is gone already.
  int RemoveEntry(const GBuffer& native) const;
  // Removes an empty folder (never through a link: 267 for a link); 0 when done or gone.
  int RemoveFolder(const GBuffer& native) const;
  // The text of a link entry, as stored.
  int ReadLink(const GBuffer& native, GString& text) const;
  // Whether the folder a link entry points to has no entries. Only reads through the link.
  bool IsLinkedFolderEmpty(const GBuffer& native) const;
  // Whether an entry is a folder that no one may write to (one that is kept rather than failing).
  bool IsReadOnlyFolder(const GBuffer& native) const;
  // The identity of the folder, to tell a folder that is already being removed.
  uint64_t GetDevice() const { return mDevice; }
  uint64_t GetInode() const { return mInode; }

 private:
  explicit PPosixRemovalFolder(int fd);

  int mFd;
  uint64_t mDevice;
  uint64_t mInode;
};
