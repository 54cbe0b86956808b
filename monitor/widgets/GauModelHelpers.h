#pragma once

#include <cstdint>
#include <vector>

#include "base/signal/GTreeNode.h"
#include "monitor/widgets/GauTreeString.h"

class GString;
class NimUIDefaultListModel;
class NimUITreePath;

// Appends empty rows or removes (and deletes) rows at the end until the model has the count.
void GauSetListModelSize(NimUIDefaultListModel* model, int32_t rowCount);
// The path from the root through the indices.
void GauMakeTreePath(const std::vector<int32_t>& indices, NimUITreePath& path);
// A copy of a text tree as nodes of an observed tree: same shape and texts, a node a leaf exactly
// when it has no children. The caller owns the result; its root has no parent.
GTreeNode<GauTreeString>* GauMakeTreeStringNodes(const GTreeNode<GString>* source);
