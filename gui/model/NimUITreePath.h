#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The place of a node in a tree: the child indices from the root's child down; no indices name the
// root itself. An invalid path names no node (a cleared lead or anchor); it is normally empty.
// Validity takes no part in equality or order.
class NimUITreePath {
 public:
  using const_iterator = std::vector<int32_t>::const_iterator;

  // The root.
  NimUITreePath() = default;
  // A valid path with these indices.
  NimUITreePath(std::initializer_list<int32_t> indices) : mIndices(indices) {}
  NimUITreePath(const NimUITreePath&) = default;
  NimUITreePath(NimUITreePath&&) = default;
  NimUITreePath& operator=(const NimUITreePath&) = default;
  NimUITreePath& operator=(NimUITreePath&&) = default;
  virtual ~NimUITreePath() = default;

  bool IsValid() const { return mValid; }
  bool IsRoot() const { return mValid && mIndices.empty(); }
  int32_t GetDepth() const { return static_cast<int32_t>(mIndices.size()); }
  const_iterator Begin() const { return mIndices.begin(); }
  const_iterator End() const { return mIndices.end(); }
  // The path must not be empty.
  int32_t& Back() { return mIndices.back(); }
  int32_t Back() const { return mIndices.back(); }
  // The index at a depth (0 for the root's child); the depth must lie inside the path.
  int32_t GetIndexAt(int32_t depth) const { return mIndices[static_cast<size_t>(depth)]; }
  void SetIndexAt(int32_t depth, int32_t index) { mIndices[static_cast<size_t>(depth)] = index; }

  void PushBack(int32_t index) { mIndices.push_back(index); }
  // To the parent; the root's parent is an invalid path.
  void PopBack();
  // Empty and invalid.
  void Clear();
  // A proper ancestor: shorter, and other begins with these indices.
  bool IsAncestorOf(const NimUITreePath& other) const;

  bool operator==(const NimUITreePath& other) const { return mIndices == other.mIndices; }
  bool operator!=(const NimUITreePath& other) const { return !(*this == other); }

 private:
  std::vector<int32_t> mIndices;
  bool mValid = true;
};

// The order of every set of paths: index by index as signed numbers, a prefix before the paths it
// begins. A node therefore sorts directly before its descendants, and those before its next
// sibling.
struct NimUITreePathLess {
  bool operator()(const NimUITreePath& a, const NimUITreePath& b) const;
};
