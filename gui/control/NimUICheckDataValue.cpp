/*
 * Turns text into a number and back for fields whose value has limits and a step. On commit, the
 * inherited Check has Reject parse and test the text, then Normalise stores the number in mValue
 * and rewrites the text. Setters and steps go the other way: TakeValue tests the limits, stores
 * the number and hands its text to SetText. Both directions use the virtual ParseValue and
 * FormatValue, so a subclass can change the notation and keep these rules.
 */
#include "gui/control/NimUICheckDataValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "sysframework/core/NimSysFourCharCode.h"

namespace {
bool IsSpace(char16_t unit) { return unit == u' ' || unit == u'\t'; }

std::u16string Trimmed(const std::u16string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsSpace(text[first])) ++first;
  while (last > first && IsSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}
}  // namespace

// The lower limit starts at lowest(), the most negative double; min() is the smallest positive
// normal one and would shut out zero.
NimUICheckDataValue::NimUICheckDataValue(NimUIPane* pane, const NimUIDescriptionEntry* description)
    : NimUICheckDataEntry(pane, description),
      mValue(0.0),
      mMinimum(std::numeric_limits<double>::lowest()),
      mMaximum(std::numeric_limits<double>::max()),
      mStep(1.0),
      mDecimals(2),
      mOptions(0),
      mKind(kKindReal) {}

uint32_t NimUICheckDataValue::GetKind() const { return NimSys::FourCharCode("valu"); }

void NimUICheckDataValue::SetFormat(int32_t decimals, int32_t options, int32_t kind) {
  mDecimals = decimals;
  mOptions = options;
  mKind = kind;
}

void NimUICheckDataValue::GetFormat(int32_t* decimals, int32_t* options, int32_t* kind) const {
  if (decimals != nullptr) *decimals = mDecimals;
  if (options != nullptr) *options = mOptions;
  if (kind != nullptr) *kind = mKind;
}

bool NimUICheckDataValue::ParseNumber(const std::u16string& text, double* value) {
  const std::u16string trimmed = Trimmed(text);
  std::string ascii;
  for (char16_t unit : trimmed) {
    if (unit == u',') unit = u'.';
    // Digits, one sign and the point only: from_chars would also take "inf", "nan" and exponents.
    const bool allowed = (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'-' || unit == u'+';
    if (!allowed) return false;
    ascii.push_back(static_cast<char>(unit));
  }
  // from_chars takes a leading minus but no plus, so "+5" is passed on as "5".
  if (!ascii.empty() && ascii.front() == '+') ascii.erase(0, 1);
  if (ascii.empty() || ascii.find_first_of("+") != std::string::npos || ascii.find('-', 1) != std::string::npos) {
    return false;
  }
  double parsed = 0.0;
  const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed, std::chars_format::fixed);
  // A parse that stops early is refused: "1,234.5" has become "1.234.5" and ends at the second
  // point. The caller's value is written only on success.
  if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size() || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

bool NimUICheckDataValue::ParseValue(const std::u16string& text, double* value) const {
  return ParseNumber(text, value);
}

std::u16string NimUICheckDataValue::FormatNumber(double value, int32_t decimals) const {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  // -0 would show as "-0".
  if (value == 0.0) value = 0.0;
  // The largest double has 309 digits before the point; with sign, point and 15 decimals that
  // makes 326 characters.
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
  // The search for a point protects whole numbers: "2.50" becomes "2.5" and "3.00" becomes "3",
  // but "100" keeps its zeros.
  if ((mOptions & kKeepTrailingZeros) == 0 && text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // With two decimals, -0.001 is written as "-0.00" and cut to "-0" above.
  if (text == "-0") text = "0";
  return std::u16string(text.begin(), text.end());
}

std::u16string NimUICheckDataValue::FormatValue(double value) const {
  return FormatNumber(value, IsIntegerKind() ? 0 : mDecimals);
}

int32_t NimUICheckDataValue::Reject() {
  double value = 0.0;
  if (!ParseValue(GetText(), &value)) return 1;
  // An integer checker takes "3.0" but refuses "3.5".
  if (IsIntegerKind() && std::trunc(value) != value) return 1;
  return IsWithinLimits(value) ? 0 : 1;
}

bool NimUICheckDataValue::Normalise() {
  double value = 0.0;
  if (!ParseValue(GetText(), &value)) return false;
  // The value keeps the typed precision: "1.239" at two decimals stores 1.239 and shows "1.24". It
  // is stored even when the text already matches and the answer is false.
  mValue = IsIntegerKind() ? std::trunc(value) : value;
  const std::u16string shown = FormatValue(mValue);
  if (shown == GetText()) return false;
  SetCurrentText(shown);
  return true;
}

bool NimUICheckDataValue::TakeValue(double value) {
  // NaN fails both comparisons and is refused here too.
  if (!IsWithinLimits(value)) return false;
  mValue = value;
  ReserveText(256);
  return SetText(FormatValue(value));
}

bool NimUICheckDataValue::SetIntegerValue(int32_t value) { return TakeValue(static_cast<double>(value)); }

bool NimUICheckDataValue::SetRealValue(double value) { return TakeValue(value); }

bool NimUICheckDataValue::StepTo(double value) {
  if (!IsIntegerKind()) return SetRealValue(value);
  // With a value of 4 and a step of 2.5, stepping up gives 6.5 and so 6.
  const double whole = std::trunc(value);
  // Outside the 32-bit range the truncation itself would be undefined; such a step leaves any
  // integer checker's limits anyway.
  if (whole < static_cast<double>(INT32_MIN) || whole > static_cast<double>(INT32_MAX)) return false;
  return SetIntegerValue(static_cast<int32_t>(whole));
}

// Steps start from mValue, not from text still being typed, and are not clamped: 9 plus 2 under a
// maximum of 10 stays 9.
bool NimUICheckDataValue::StepUp() { return StepTo(NextValue()); }

bool NimUICheckDataValue::StepDown() { return StepTo(PreviousValue()); }
