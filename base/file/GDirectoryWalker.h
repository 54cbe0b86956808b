#pragma once

#include "base/file/GDirectoryIterator.h"
#include "base/holder/GAutoPtr.h"
#include "base/path/GPathName.h"

// A GDirectoryIterator as an input sequence:
//   for (GDirectoryWalker w(folder, report, descend); w != GDirectoryWalker::End(); w.Advance())
//     Use(w.Current());
class GDirectoryWalker {
 public:
  GDirectoryWalker(const GPathName& folder, int reportFlags, int descendFlags);
  GDirectoryWalker(const GDirectoryWalker&) = delete;
  GDirectoryWalker& operator=(const GDirectoryWalker&) = delete;

  // The walker that every sequence ends at.
  static const GDirectoryWalker& End();

  void Advance();
  bool AtEnd() const { return !mCurrent; }
  const GPathName& Current() const { return *mCurrent; }
  const GPathName& operator*() const { return *mCurrent; }

  // Both have ended, or both stand on equal paths with their iterators in the same state.
  bool operator==(const GDirectoryWalker& other) const;
  bool operator!=(const GDirectoryWalker& other) const { return !(*this == other); }

 private:
  GDirectoryWalker();

  GDirectoryIterator mIterator;
  GAutoPtr<GPathName> mCurrent;  // absent once the sequence has ended
};
