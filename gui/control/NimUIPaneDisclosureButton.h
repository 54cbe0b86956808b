#pragma once

#include <cstdint>

#include "gui/pane/NimUIPane.h"

class NimUIPaneDisclosureButtonImp;

// The triangle that opens and closes a section ('clsu'). It starts closed; a left press toggles it
// and broadcasts 'pvlu' and then 'pval', before 'phit'.
class NimUIPaneDisclosureButton : public NimUIPane {
 public:
  NimUIPaneDisclosureButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);

  uint32_t GetPaneKind() const override;
  void HitAction(const NimUIHitRecord& hit) override;

  void SetDisclosed(bool disclosed);
  bool IsDisclosed() const;

 private:
  NimUIPaneDisclosureButtonImp* mDisclosureImp;
};
