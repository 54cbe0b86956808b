/*
 * Keeps the answer buttons in a one-row grid held as the right item of a border layout, which does
 * the sizing and placing.
 */
#include "gui/layout/NimUIYesNoLayoutRowImp.h"

#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUIGridLayout.h"

NimUIYesNoLayoutRowImp::NimUIYesNoLayoutRowImp()
    : mBorder(new NimUIBorderLayout(0, 0)), mRow(new NimUIGridLayout(5, 1, 0, kButtonSpacing)) {
  // Without weight the columns keep their minimum widths instead of sharing spare room.
  for (int32_t column = 0; column < 5; ++column) mRow->SetColumnWeight(column, 0);
  mBorder->SetRight(mRow);
}

// Deleting the border also disposes of mRow, so mRow must not be deleted here.
NimUIYesNoLayoutRowImp::~NimUIYesNoLayoutRowImp() { delete mBorder; }

void NimUIYesNoLayoutRowImp::SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) {
  mBorder->SetGeometry(x, y, width, height);
}

void NimUIYesNoLayoutRowImp::GetMinimumSize(int32_t* width, int32_t* height) { mBorder->GetMinimumSize(width, height); }

void NimUIYesNoLayoutRowImp::SetSlot(int32_t column, NimUIPane* button) {
  if (button == nullptr) {
    mRow->SetCell(column, 0, nullptr);
    return;
  }
  mRow->AddPane(column, 0, button, NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
}
