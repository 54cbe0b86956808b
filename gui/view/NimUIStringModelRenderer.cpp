/*
 * Splits a cell's life in two: creation builds the container, text and layout, and an update later
 * reaches the text as sub-pane 0, so both must agree on that index.
 */
#include "gui/view/NimUIStringModelRenderer.h"

#include <string>

#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/model/NimUIStringModel.h"
#include "gui/pane/NimUIPaneContaining.h"

NimUIStringModelRenderer::NimUIStringModelRenderer(int32_t margin, int32_t truncation)
    : mMargin(margin), mTruncation(truncation) {}

NimUIPane* NimUIStringModelRenderer::CreateCellPane(NimUIPane* parent) {
  auto* cell = new NimUIPaneContaining(parent, 0, nullptr);
  auto* text = new NimUIPaneStaticText(cell, 0);
  text->SetTruncation(mTruncation);
  auto* layout = new NimUIBorderLayout(mMargin, 0);
  layout->SetCenterPane(text, NimUILayout::kAlignFill, NimUILayout::kAlignFill);
  cell->SetLayout(layout);
  return cell;
}

void NimUIStringModelRenderer::UpdateCellPane(NimUIPane* cell, NimUIModel* columnModel, const NimUICellState&) {
  if (cell == nullptr) return;
  NimUIPane* text = cell->GetSubPane(0);
  if (text == nullptr) return;
  auto* model = dynamic_cast<NimUIStringModel*>(columnModel);
  // The cast answers null for a missing model and for one of another type, so a reused cell does
  // not keep an earlier row's text.
  text->SetText(model != nullptr ? model->GetString() : std::u16string());
}
