#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUICheckDataEntry.h"

// A checker that holds a number: a value within inclusive limits, a step for the field's arrow
// keys and a format. A typed text is accepted only when it reads as a number of the checker's
// kind within the limits; committing it makes it the value and shows it in the format.
//
// The format is the number of decimals shown, option bits (kKeepTrailingZeros) and the value
// kind: kKindInteger holds whole numbers, any other kind real ones. Texts use "." for the
// decimal point and take "," for it as well.
class NimUICheckDataValue : public NimUICheckDataEntry {
 public:
  static constexpr int32_t kKindReal = 0;
  static constexpr int32_t kKindInteger = 3;
  static constexpr int32_t kKeepTrailingZeros = 0x1;

  explicit NimUICheckDataValue(NimUIPane* pane, const NimUIDescriptionEntry* description = nullptr);

  // 'valu'.
  uint32_t GetKind() const override;
  // 1 for a text that is not a number of the kind or lies outside the limits.
  int32_t Reject() override;
  // The typed number becomes the value and is shown in the format; true when the text changed.
  bool Normalise() override;
  // The text that shows a value.
  virtual std::u16string FormatValue(double value) const;
  // The number a text stands for; false for anything else.
  virtual bool ParseValue(const std::u16string& text, double* value) const;
  // One step up and down from the value.
  virtual double NextValue() const { return mValue + mStep; }
  virtual double PreviousValue() const { return mValue - mStep; }

  void SetMinimum(double minimum) { mMinimum = minimum; }
  void SetMaximum(double maximum) { mMaximum = maximum; }
  void SetStep(double step) { mStep = step; }
  double GetMinimum() const { return mMinimum; }
  double GetMaximum() const { return mMaximum; }
  double GetStep() const { return mStep; }
  void SetFormat(int32_t decimals, int32_t options, int32_t kind);
  void GetFormat(int32_t* decimals, int32_t* options, int32_t* kind) const;
  bool IsIntegerKind() const { return mKind == kKindInteger; }
  double GetValue() const { return mValue; }

  // A value outside the limits is refused and nothing changes. Otherwise it becomes the value and
  // its text goes to the field through SetText, whose answer is the result.
  bool SetIntegerValue(int32_t value);
  bool SetRealValue(double value);
  // One step up or down; an integer checker truncates the result towards zero. A step that would
  // leave the limits is refused.
  bool StepUp();
  bool StepDown();

 protected:
  bool IsWithinLimits(double value) const { return value >= mMinimum && value <= mMaximum; }
  // The value as shown with the checker's decimals and options.
  std::u16string FormatNumber(double value, int32_t decimals) const;
  // A plain number, with no unit or other text after it.
  static bool ParseNumber(const std::u16string& text, double* value);

 private:
  bool TakeValue(double value);
  bool StepTo(double value);

  double mValue;
  double mMinimum;
  double mMaximum;
  double mStep;
  int32_t mDecimals;
  int32_t mOptions;
  int32_t mKind;
};
