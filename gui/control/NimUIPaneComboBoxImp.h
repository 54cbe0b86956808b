#pragma once

#include <string>
#include <vector>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;

// The combo-box interface of a pane imp: an editable text field with a list of texts to pick
// from. Typing reports ValueEdited to the pane, picking an entry from the closed list
// ValueAccepted. Setting a text equal to an entry selects that entry.
class NimUIPaneComboBoxImp {
 public:
  virtual ~NimUIPaneComboBoxImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // Replaces the entries, keeping the typed text and its selection.
  virtual void SetItems(const std::vector<std::u16string>& texts) = 0;
};
