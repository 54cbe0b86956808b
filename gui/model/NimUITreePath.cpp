/*
 * Edits and compares index paths, keeping a step up from the root distinct from an ordinary one.
 */
#include "gui/model/NimUITreePath.h"

#include <algorithm>

void NimUITreePath::PopBack() {
  if (mIndices.empty()) {
    mValid = false;
  } else {
    mIndices.pop_back();
  }
}

void NimUITreePath::Clear() {
  mIndices.clear();
  mValid = false;
}

bool NimUITreePath::IsAncestorOf(const NimUITreePath& other) const {
  // The length test keeps std::equal inside other: {1} is an ancestor of {1, 4} but not of {1}.
  return mIndices.size() < other.mIndices.size() &&
         std::equal(mIndices.begin(), mIndices.end(), other.mIndices.begin());
}

bool NimUITreePathLess::operator()(const NimUITreePath& a, const NimUITreePath& b) const {
  return std::lexicographical_compare(a.Begin(), a.End(), b.Begin(), b.End());
}
