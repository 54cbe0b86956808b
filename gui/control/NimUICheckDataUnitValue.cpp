/*
 * Reads and writes numbers followed by a unit name, converting between the shown unit and the
 * reference unit of the inherited value and limits. ParseValue multiplies by a unit's factor and
 * FormatValue by its reciprocal. The base class's Reject and Normalise reach both through virtual
 * calls, so limits are compared after conversion. A code without a record leaves the number
 * unscaled.
 */
#include "gui/control/NimUICheckDataUnitValue.h"

#include "gui/unit/UnitManager.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
constexpr int32_t kUnitNone = 24;

// Units that measure the same thing and convert into one another.
int32_t FamilyOf(int32_t code) {
  // Codes 14 and 15 both give 13 and so match, while 12 or 22 gives itself and matches no other
  // code.
  if (code >= 1 && code <= 11) return 1;
  if (code >= 13 && code <= 15) return 13;
  if (code >= 16 && code <= 19) return 16;
  if (code == 20 || code == 21) return 20;
  return code;
}

const UnitRecord* RecordOf(int32_t code) { return UnitManager::Get()->FindUnit(code); }
}  // namespace

NimUICheckDataUnitValue::NimUICheckDataUnitValue(NimUIPane* pane, const NimUIDescriptionEntry* description)
    : NimUICheckDataValue(pane, description), mUnitCode(0), mUnitDecimals(2) {}

uint32_t NimUICheckDataUnitValue::GetKind() const { return NimSys::FourCharCode("uval"); }

std::u16string NimUICheckDataUnitValue::GetShownUnitName() const {
  const UnitRecord* record = RecordOf(mUnitCode);
  if (record == nullptr || mUnitCode == 0 || mUnitCode == kUnitNone) return std::u16string();
  const std::string missing = "unit/supp/" + record->name;
  // A display name that is only the lookup key counts as missing: a record named mm with
  // "unit/supp/mm" shows mm.
  if (record->displayName.empty() || record->displayName == std::u16string(missing.begin(), missing.end())) {
    return std::u16string(record->name.begin(), record->name.end());
  }
  return record->displayName;
}

std::u16string NimUICheckDataUnitValue::FormatValue(double value) const {
  const UnitRecord* record = RecordOf(mUnitCode);
  const double shown = record != nullptr ? value * record->reciprocal : value;
  std::u16string text = FormatNumber(shown, mUnitDecimals);
  const std::u16string unit = GetShownUnitName();
  if (!unit.empty()) text += u" " + unit;
  return text;
}

bool NimUICheckDataUnitValue::ParseValue(const std::u16string& text, double* value) const {
  size_t end = 0;
  while (end < text.size() && (text[end] == u' ' || text[end] == u'\t')) ++end;
  // The number ends at the first character that cannot belong to one: "2 cm" splits after "2", and
  // the rest is trimmed to "cm".
  while (end < text.size()) {
    const char16_t unit = text[end];
    const bool numeric = (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u',' || unit == u'-' || unit == u'+';
    if (!numeric) break;
    ++end;
  }
  double number = 0.0;
  if (!ParseNumber(text.substr(0, end), &number)) return false;
  std::u16string name = text.substr(end);
  while (!name.empty() && (name.front() == u' ' || name.front() == u'\t')) name.erase(0, 1);
  while (!name.empty() && (name.back() == u' ' || name.back() == u'\t')) name.pop_back();
  int32_t code = mUnitCode;
  if (!name.empty()) {
    code = UnitManager::Get()->FindUnitByName(name);
    // A unit of another family is refused, since its factor leads to a different reference unit.
    if (code < 0 || FamilyOf(code) != FamilyOf(mUnitCode)) return false;
  }
  const UnitRecord* record = RecordOf(code);
  *value = record != nullptr ? number * record->factor : number;
  return true;
}

bool NimUICheckDataUnitValue::SetUnit(int32_t unitCode, int32_t decimals) {
  // Stored before normalising because FormatValue reads both: "25.4 mm" switched to inches becomes
  // "1 inch". They stay stored even when the answer is false.
  mUnitCode = unitCode;
  mUnitDecimals = decimals;
  // The shown text names the unit it was written in, so Normalise reads it in that unit and
  // writes it in the new one.
  return SetTextNormalised(GetText());
}

void NimUICheckDataUnitValue::GetUnit(int32_t* unitCode, int32_t* decimals) const {
  if (unitCode != nullptr) *unitCode = mUnitCode;
  if (decimals != nullptr) *decimals = mUnitDecimals;
}
