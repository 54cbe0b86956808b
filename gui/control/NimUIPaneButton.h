#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIButtonRole.h"
#include "gui/pane/NimUIPane.h"

class NimUIPaneButtonImp;

// A push button ('butt'). A click first lets the pane that holds the keyboard focus accept its
// value, so that a field being edited commits ('vala') before the button's 'phit' goes out.
class NimUIPaneButton : public NimUIPane, public NimUIButtonRole {
 public:
  // The form descriptions name with 'clsf'.
  static NimUIPane* Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  NimUIPaneButton(NimUIPane* superPane, uint32_t id, const std::u16string& title);
  // The title from 'titl', 'tits' or 'titu'; none without.
  NimUIPaneButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  uint32_t GetPaneKind() const override;
  void HitAction(const NimUIHitRecord& hit) override;

  // Both refresh the pane.
  void SetDefault(bool isDefault) override;
  void SetCancel(bool isCancel) override;

 private:
  NimUIPaneButtonImp* mButtonImp;
};
