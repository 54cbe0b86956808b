#pragma once

#include <cstdint>

#include "gui/control/NimUIPaneSliderImp.h"
#include "gui/pane/NimUIPane.h"

// A slider ('slid'): a thumb on a track between a minimum and a maximum. Each move by the user
// broadcasts 'pvlu' then 'pval'; a finished step or drag then 'vala'.
class NimUIPaneSlider : public NimUIPane {
 public:
  NimUIPaneSlider(NimUIPane* superPane, uint32_t id, bool horizontal);

  uint32_t GetPaneKind() const override;
  void ValueEdited() override;
  void ValueAccepted() override;

  void SetValues(const NimUISliderValues& values) { mSliderImp->SetValues(values); }
  NimUISliderValues GetValues() const;

 private:
  NimUIPaneSliderImp* mSliderImp;
};
