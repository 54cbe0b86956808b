/*
 * Builds the whole grid first, list view included, and only then attaches, so the lock's decision
 * reaches a finished pane.
 */
#include "monitor/widgets/GauSecureTextGrid.h"

GauSecureTextGrid::GauSecureTextGrid(NimUIPane* superPane, uint32_t paneID, int32_t columnCount, bool showHeader,
                                     const std::vector<std::u16string>* titles, int32_t selectionMode)
    : GauTextGrid(superPane, paneID, columnCount, showHeader, titles, selectionMode), GauSecureItem(true) {
  GauSecureItem::Attach(this);
}
