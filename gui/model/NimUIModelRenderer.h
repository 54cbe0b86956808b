#pragma once

class NimUIModel;
class NimUIPane;

// What a renderer knows of the row a cell shows.
struct NimUICellState {
  bool selected = false;
};

// How a view shows one column: it makes a cell pane once and fills it for each row it shows.
class NimUIModelRenderer {
 public:
  NimUIModelRenderer() = default;
  NimUIModelRenderer(const NimUIModelRenderer&) = delete;
  NimUIModelRenderer& operator=(const NimUIModelRenderer&) = delete;
  virtual ~NimUIModelRenderer() = default;

  // A new pane in parent; the view that asked owns it.
  virtual NimUIPane* CreateCellPane(NimUIPane* parent) = 0;
  // A null column model shows the cell empty.
  virtual void UpdateCellPane(NimUIPane* cell, NimUIModel* columnModel, const NimUICellState& state) = 0;
};
