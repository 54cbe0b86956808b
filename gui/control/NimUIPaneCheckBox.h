#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPane.h"

class NimUIPaneCheckBoxImp;

// A check box ('chck') with three states: 0 off, 1 on, 2 mixed. Program changes broadcast 'pval'
// when the state really changes; a click (the control advances the state itself) broadcasts
// 'pvlu' and 'pval', then 'phit'.
class NimUIPaneCheckBox : public NimUIPane {
 public:
  static constexpr int32_t kOff = 0;
  static constexpr int32_t kOn = 1;
  static constexpr int32_t kMixed = 2;

  // The form descriptions name with 'clsf'.
  static NimUIPane* Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  NimUIPaneCheckBox(NimUIPane* superPane, uint32_t id, const std::u16string& title);
  // The title from 'titl', 'tits' or 'titu'; none without.
  NimUIPaneCheckBox(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  uint32_t GetPaneKind() const override;
  void HitAction(const NimUIHitRecord& hit) override;

  // A mixed box is not checked.
  bool IsChecked() const;
  void Check() { SetState(kOn); }
  void Uncheck() { SetState(kOff); }
  // Any non-zero flag checks.
  void SetChecked(int32_t flag) { SetState(flag != 0 ? kOn : kOff); }
  void SetState(int32_t state);
  int32_t GetState() const;

 private:
  NimUIPaneCheckBoxImp* mCheckBoxImp;
};
