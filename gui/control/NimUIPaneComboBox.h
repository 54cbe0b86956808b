#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPane.h"

class NimUIPaneComboBoxImp;

// An editable combo box ('comb'): a text field with a list of texts to pick from; its text is
// the pane's text. Typing broadcasts 'vale'; picking an entry broadcasts 'vala'.
class NimUIPaneComboBox : public NimUIPane {
 public:
  NimUIPaneComboBox(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;
  void ValueEdited() override;
  void ValueAccepted() override;

  void SetItems(const std::vector<std::u16string>& texts);

 private:
  NimUIPaneComboBoxImp* mComboImp;
};
