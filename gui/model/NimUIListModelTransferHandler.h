#pragma once

#include <cstdint>

class NimUIListModel;
class NimUIListSelection;
class NimUIMimeDataMap;

// The drag-and-drop policy of a list model. This base takes part in nothing: it exports and
// imports no data and offers copy. Actions are bit sets: 1 move, 2 copy.
class NimUIListModelTransferHandler {
 public:
  NimUIListModelTransferHandler() = default;
  NimUIListModelTransferHandler(const NimUIListModelTransferHandler&) = delete;
  NimUIListModelTransferHandler& operator=(const NimUIListModelTransferHandler&) = delete;
  virtual ~NimUIListModelTransferHandler() = default;

  virtual bool CanExport(NimUIListModel* model, const NimUIListSelection* selection);
  // The data of the selected rows, which the caller owns; null for none.
  virtual NimUIMimeDataMap* CreateTransferData(NimUIListModel* model, const NimUIListSelection* selection);
  virtual int32_t GetSourceActions();
  virtual bool CanImport(NimUIListModel* model, const NimUIMimeDataMap* data, int32_t index);
  virtual void ImportData(NimUIListModel* model, const NimUIMimeDataMap* data, int32_t index, int32_t action);
  virtual int32_t GetImportAction(const NimUIMimeDataMap* data);
};
