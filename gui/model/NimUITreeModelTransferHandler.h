#pragma once

#include <cstdint>

class NimUIMimeDataMap;
class NimUITreeModel;
class NimUITreePath;
class NimUITreeSelection;

// The drag-and-drop policy of a tree model, the tree's counterpart of the list's: this base
// exports and imports nothing and offers copy. A drop position is a parent path and a child index.
class NimUITreeModelTransferHandler {
 public:
  NimUITreeModelTransferHandler() = default;
  NimUITreeModelTransferHandler(const NimUITreeModelTransferHandler&) = delete;
  NimUITreeModelTransferHandler& operator=(const NimUITreeModelTransferHandler&) = delete;
  virtual ~NimUITreeModelTransferHandler() = default;

  virtual bool CanExport(NimUITreeModel* model, const NimUITreeSelection* selection);
  // The data of the selected nodes, which the caller owns; null for none.
  virtual NimUIMimeDataMap* CreateTransferData(NimUITreeModel* model, const NimUITreeSelection* selection);
  virtual int32_t GetSourceActions();
  virtual bool CanImport(NimUITreeModel* model, const NimUIMimeDataMap* data, const NimUITreePath& parent,
                         int32_t index);
  virtual void ImportData(NimUITreeModel* model, const NimUIMimeDataMap* data, const NimUITreePath& parent,
                          int32_t index, int32_t action);
  virtual int32_t GetImportAction(const NimUIMimeDataMap* data);
};
