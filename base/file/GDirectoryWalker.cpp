/*
 * Turns the iterator into a sequence by holding one path ahead: the constructor fetches the first
 * entry, and an absent mCurrent marks the end.
 */
#include "base/file/GDirectoryWalker.h"

GDirectoryWalker::GDirectoryWalker() = default;

GDirectoryWalker::GDirectoryWalker(const GPathName& folder, int reportFlags, int descendFlags) {
  mIterator.Start(folder, reportFlags, descendFlags);
  // Must exist before Advance, which returns at once without it.
  mCurrent.Reset(new GPathName);
  Advance();
}

const GDirectoryWalker& GDirectoryWalker::End() {
  static const GDirectoryWalker end;
  return end;
}

void GDirectoryWalker::Advance() {
  if (!mCurrent) return;
  if (!mIterator.Next(*mCurrent)) {
    mCurrent.Reset(nullptr);
    mIterator.Reset();
  }
}

bool GDirectoryWalker::operator==(const GDirectoryWalker& other) const {
  // Settled first, because an ended walker has no path to compare.
  if (AtEnd() || other.AtEnd()) return AtEnd() && other.AtEnd();
  return GPathNameEqual(*mCurrent, *other.mCurrent) && mIterator.GetState() == other.mIterator.GetState();
}
