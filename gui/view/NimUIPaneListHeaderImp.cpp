#include "gui/view/NimUIPaneListHeaderImp.h"

#include "gui/view/NimUIPaneListHeader.h"

// The imp is made while its pane is still being constructed, so it finds the header pane when
// the user acts, not when it is made.
void NimUIPaneListHeaderImp::ItemSelected(int32_t index) {
  auto* header = dynamic_cast<NimUIPaneListHeader*>(mHeader);
  if (header != nullptr) header->ColumnClicked(index);
}

void NimUIPaneListHeaderImp::SortDirectionToggled(int32_t index) {
  auto* header = dynamic_cast<NimUIPaneListHeader*>(mHeader);
  if (header != nullptr) header->SortDirectionChanged(index);
}

void NimUIPaneListHeaderImp::ItemResized(int32_t index) {
  auto* header = dynamic_cast<NimUIPaneListHeader*>(mHeader);
  if (header != nullptr) header->ColumnsChanged(index);
}
