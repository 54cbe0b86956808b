#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "gui/model/NimUIModelRenderer.h"
#include "sysframework/broadcast/Listener.h"

class NimUIPaneCheckBox;

// Shows a list column as check boxes: each cell is a container whose border layout holds one
// check box. The column's model value of a row is a number, the row's label id; the renderer
// remembers it per check box, asks its owner for the box's state whenever the row is drawn, and
// tells the owner when the user turns a box on or off.
class CheckboxRenderer : public NimUIModelRenderer, public NimSys::Listener {
 public:
  // Whether the row's box is on and whether the user may change it.
  using StateQuery = std::function<void(int32_t label, bool* checked, bool* enabled)>;
  // The user set the row's box to checked.
  using ClickHandler = std::function<void(int32_t label, bool checked)>;

  CheckboxRenderer(StateQuery state, ClickHandler clicked);

  NimUIPane* CreateCellPane(NimUIPane* parent) override;
  void UpdateCellPane(NimUIPane* cell, NimUIModel* columnModel, const NimUICellState& state) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // Asks the owner again for the state of every box that shows a row.
  void Refresh();
  // The box that shows the row of the label; null while no shown row has it.
  NimUIPaneCheckBox* FindBox(int32_t label) const;

 private:
  // Forgets the boxes that went with their cells.
  void ForgetGoneBoxes();
  void ShowState(NimUIPaneCheckBox* box, int32_t label);

  StateQuery mState;
  ClickHandler mClicked;
  // The label id of the row each box shows; a box without a row is not listed.
  std::map<NimUIPaneCheckBox*, int32_t> mLabels;
};
