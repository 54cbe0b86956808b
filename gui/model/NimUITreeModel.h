#pragma once

#include <cstdint>

#include "gui/model/NimUIModel.h"

class NimUITreePath;

// A tree of nodes, each named by the model object the tree model hands out for it. Insertions and
// removals of children go out as 'trmc' with a TreeModelUpdateParameter.
class NimUITreeModel : public NimUIModel {
 public:
  static constexpr uint32_t kTreeChanged = NimSys::FourCharCode("trmc");

  virtual NimUIModel* GetRoot() = 0;
  virtual int32_t GetChildCount(NimUIModel* node) = 0;
  virtual NimUIModel* GetChild(NimUIModel* node, int32_t index) = 0;
  virtual bool IsLeaf(NimUIModel* node) = 0;

  void FireNodesInserted(const NimUITreePath& parent, int32_t first, int32_t last);
  void FireNodesRemoved(const NimUITreePath& parent, int32_t first, int32_t last);

 private:
  void FireTreeChanged(int32_t kind, const NimUITreePath& parent, int32_t first, int32_t last);
};

// The node at a path, or null for an invalid path, a model without a root or an index outside a
// node's children; never throws for such an index. The root path gives the root.
NimUIModel* ResolveTreePath(NimUITreeModel* model, const NimUITreePath& path);
