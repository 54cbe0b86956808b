/*
 * Gives a node one empty text per column, so that later column edits only replace existing texts.
 */
#include "gui/model/NimUIStringTreeTableNode.h"

#include "gui/model/NimUITreeTableStringModel.h"

NimUIStringTreeTableNode::NimUIStringTreeTableNode(int32_t columnCount, bool leaf)
    : mRow(std::make_unique<NimUITreeTableStringModel>(leaf)) {
  // A count of zero or less leaves the row empty.
  for (int32_t column = 0; column < columnCount; ++column) mRow->AppendString(std::u16string());
}

NimUIStringTreeTableNode::~NimUIStringTreeTableNode() { mRow.reset(); }

void NimUIStringTreeTableNode::SetColumnText(int32_t column, const std::u16string& text) {
  mRow->SetStringAt(column, text);
}
