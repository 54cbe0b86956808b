#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPane.h"

class NimUIPaneStaticTextImp;

// The label of a field ('labl'): a one-line static text aligned to the right, towards its field.
class NimUIPaneLabel : public NimUIPane {
 public:
  // The form descriptions name with 'clsf'.
  static NimUIPane* Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  NimUIPaneLabel(NimUIPane* superPane, uint32_t id, const std::u16string& text);
  // The text from 'titl', 'tits' or 'titu'; none without.
  NimUIPaneLabel(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  uint32_t GetPaneKind() const override;

 private:
  void CreateControl(NimUIPane* superPane);

  NimUIPaneStaticTextImp* mStaticTextImp;
};
