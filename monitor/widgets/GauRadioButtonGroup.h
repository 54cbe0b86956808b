#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"

class NimUIBoxLayout;
class NimUIPaneRadioButton;
class NimUIPaneStaticText;

// A titled set of radio buttons laid out in a row or a column under the title. Everything a
// button broadcasts is broadcast again by the group, and enabling or disabling the group does the
// same to the title and every button.
class GauRadioButtonGroup : public NimUIPaneContaining {
 public:
  // Orientation 0 puts the buttons in a row, any other value in a column. An empty title takes no
  // room, though the title pane exists.
  GauRadioButtonGroup(NimUIPane* superPane, int32_t orientation, const std::u16string& title);

  NimUIPaneRadioButton* AddButton(const std::u16string& title);
  // The button must be a sub-pane of the group, so that it is in the group's radio group.
  void AddButtonPane(NimUIPaneRadioButton* button);
  // The first button that is on; -1 when none is.
  int32_t GetSelectedIndex() const;
  // -1 turns every button off; an index outside the buttons changes nothing.
  void SelectIndex(int32_t index);
  // The title first, then the buttons in the order added.
  std::vector<NimUIPane*> GetButtons() const;
  NimUIPaneStaticText* GetTitlePane() const { return mTitle; }

  void OnEnabled() override;
  void OnDisabled() override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  std::vector<NimUIPaneRadioButton*> mButtons;
  NimUIPaneStaticText* mTitle;
  NimUIBoxLayout* mOuterLayout;
  NimUIBoxLayout* mButtonLayout;
};
