/*
 * Places fields in grids and builds sentences that have panes in the middle of their words.
 * GauLayoutSentence has the text split into an ordered list of static texts and given panes, then
 * appends that list to a box; the single-pane split is the general one with a list of one.
 */
#include "monitor/widgets/GauLayoutHelpers.h"

#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "gui/layout/NimUILayout.h"
#include "gui/pane/NimUIPane.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
void AddPiece(const std::u16string& piece, NimUIPane* superPane, std::vector<NimUIPane*>& out) {
  out.push_back(new NimUIPaneStaticText(superPane, NimSys::FourCharCode("ZZZZ"), piece, 0));
}
}  // namespace

void GauAddFieldToGrid(NimUIGridLayout* grid, int32_t column, int32_t row, NimUIPane* field, int32_t width,
                       int32_t verticalAlignment) {
  field->ResizeFrameTo(width, 0);
  grid->AddPane(column, row, field, NimUILayout::kAlignCentreCurrent, verticalAlignment);
}

void GauSplitTextWithPanes(const std::u16string& text, NimUIPane* superPane, const std::vector<NimUIPane*>& panes,
                           std::vector<NimUIPane*>& out) {
  out.clear();
  size_t start = 0;
  size_t i = 0;
  // Stops one short of the end, since a placeholder needs two characters; a final '%' falls into
  // the remaining text.
  while (i + 1 < text.size()) {
    const char16_t digit = text[i + 1];
    if (text[i] != u'%' || digit < u'1' || digit > u'9') {
      ++i;
      continue;
    }
    size_t end = i;
    // The test against start matters in "%1 %2": the blank is already skipped, so start and end
    // are both 3. Stepping back to 2 would make the length wrap around and the piece run to the
    // end of the text.
    if (end > start && text[end - 1] == u' ') --end;
    // Added even when empty, so a text that begins with a placeholder gives an empty static text
    // first.
    AddPiece(text.substr(start, end - start), superPane, out);
    // "%3" takes panes[2]; at() throws when the list is too short.
    out.push_back(panes.at(static_cast<size_t>(digit - u'1')));
    start = i + 2;
    if (start < text.size() && text[start] == u' ') ++start;
    i = start;
  }
  if (start < text.size()) AddPiece(text.substr(start), superPane, out);
}

void GauSplitTextWithPane(const std::u16string& text, NimUIPane* superPane, NimUIPane* pane,
                          std::vector<NimUIPane*>& out) {
  GauSplitTextWithPanes(text, superPane, std::vector<NimUIPane*>{pane}, out);
}

void GauLayoutSentence(const std::u16string& text, NimUIPane* superPane, NimUIPane* pane, NimUIBoxLayout* box) {
  std::vector<NimUIPane*> pieces;
  GauSplitTextWithPane(text, superPane, pane, pieces);
  for (NimUIPane* piece : pieces) {
    // The field keeps its own minimum (room for its value), centred on the row as the words are.
    const bool entry = piece->GetPaneKind() == NimSys::FourCharCode("nter");
    box->AddPane(piece, 0, entry ? NimUILayout::kAlignCentreMinimum : NimUILayout::kAlignFill,
                 NimUILayout::kAlignCentreMinimum);
  }
}
