#pragma once

#include <cstdint>

#include "gui/model/NimUIModelRenderer.h"

// Shows string models in list and tree views: each cell is a container whose border layout holds
// one static text in its centre, inside the renderer's margin.
class NimUIStringModelRenderer : public NimUIModelRenderer {
 public:
  // Truncation as the static text knows it: 0 none, 1 in the middle (paths), 2 at the end.
  NimUIStringModelRenderer(int32_t margin, int32_t truncation);

  NimUIPane* CreateCellPane(NimUIPane* parent) override;
  // The cell's text becomes the model's string; empty for no model or a model that holds no
  // string. The cell state does not matter.
  void UpdateCellPane(NimUIPane* cell, NimUIModel* columnModel, const NimUICellState& state) override;

  int32_t GetMargin() const { return mMargin; }
  int32_t GetTruncation() const { return mTruncation; }

 private:
  int32_t mMargin;
  int32_t mTruncation;
};
