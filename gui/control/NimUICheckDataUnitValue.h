#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUICheckDataValue.h"

// A numeric checker for a measure: the value (and its limits and step) is kept in the reference
// unit of its family (millimetres, bytes, pixels per millimetre ...) and shown in the unit of the
// unit setting: the code of a unit of the unit manager's table and the decimals to show, for
// example "25.4 mm" for 25.4 in millimetres or "1 inch" in inches. A text may name a unit of the
// same family after the number ("2 cm"); without one, the shown unit is meant.
class NimUICheckDataUnitValue : public NimUICheckDataValue {
 public:
  explicit NimUICheckDataUnitValue(NimUIPane* pane, const NimUIDescriptionEntry* description = nullptr);

  // 'uval'.
  uint32_t GetKind() const override;
  std::u16string FormatValue(double value) const override;
  bool ParseValue(const std::u16string& text, double* value) const override;

  // Stores the unit setting and passes the current text through the checking setter, which shows
  // it again in the new unit; its answer is the result.
  bool SetUnit(int32_t unitCode, int32_t decimals);
  void GetUnit(int32_t* unitCode, int32_t* decimals) const;
  // The name shown after the number: the unit's display name, or its table key when no
  // translation exists; empty for the empty unit and for "NONE".
  std::u16string GetShownUnitName() const;

 private:
  int32_t mUnitCode;
  int32_t mUnitDecimals;
};
