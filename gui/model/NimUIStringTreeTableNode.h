#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/model/NimUITreeNode.h"

class NimUITreeTableStringModel;

// A node of a string tree table; it owns its row and deletes it before its children.
class NimUIStringTreeTableNode : public NimUITreeNode {
 public:
  // A row of columnCount empty texts.
  NimUIStringTreeTableNode(int32_t columnCount, bool leaf);
  ~NimUIStringTreeTableNode() override;

  NimUITreeTableStringModel* GetRow() const { return mRow.get(); }
  // A column outside the row throws std::out_of_range.
  void SetColumnText(int32_t column, const std::u16string& text);

 private:
  std::unique_ptr<NimUITreeTableStringModel> mRow;
};
