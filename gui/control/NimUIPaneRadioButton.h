#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPane.h"

class NimUIPaneRadioButtonImp;

// A radio button ('radi'). Its group is the radio buttons among its super-pane's direct sub-panes,
// in sub-pane order, itself included; a button without a super-pane has none. Selecting one turns
// the others off quietly and broadcasts 'pval' from the selected one, even when it was selected
// already; a click also broadcasts 'pvlu' after that, and then 'phit'.
class NimUIPaneRadioButton : public NimUIPane {
 public:
  NimUIPaneRadioButton(NimUIPane* superPane, uint32_t id, const std::u16string& title);

  uint32_t GetPaneKind() const override;
  void HitAction(const NimUIHitRecord& hit) override;

  bool IsSelected() const;
  int32_t GetState() const;
  void Select();
  // An index outside the group changes nothing.
  void SelectIndex(int32_t index);
  // One index selects that button; none or several mark the listed buttons mixed and the others
  // off, and this button broadcasts 'pval' once.
  void SetSelectedIndices(const std::vector<int32_t>& indices);
  std::vector<NimUIPaneRadioButton*> GetGroup() const;

 private:
  NimUIPaneRadioButtonImp* mRadioButtonImp;
};
