#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NimUIBoxLayout;
class NimUIGridLayout;
class NimUIPane;

// Puts a field into a grid cell at a fixed width, centred across, the grid giving its height.
void GauAddFieldToGrid(NimUIGridLayout* grid, int32_t column, int32_t row, NimUIPane* field, int32_t width,
                       int32_t verticalAlignment);

// Cuts a sentence at its placeholders "%1" to "%9" into static texts made in the super-pane and
// the given panes they name, in reading order: "Delete after %1 days" gives the text "Delete
// after", the first pane, and "days" (the blanks next to a placeholder go). A '%' not followed by
// a digit 1 to 9 is plain text. The caller gives a pane for every number the text uses.
void GauSplitTextWithPanes(const std::u16string& text, NimUIPane* superPane, const std::vector<NimUIPane*>& panes,
                           std::vector<NimUIPane*>& out);
void GauSplitTextWithPane(const std::u16string& text, NimUIPane* superPane, NimUIPane* pane,
                          std::vector<NimUIPane*>& out);
// The split sentence appended to the box, every piece at its own size; data entry fields keep
// their width.
void GauLayoutSentence(const std::u16string& text, NimUIPane* superPane, NimUIPane* pane, NimUIBoxLayout* box);
