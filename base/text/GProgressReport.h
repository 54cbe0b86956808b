#pragma once

#include <cstdint>

#include "base/string/GString.h"

// The sink of progress reports (network transfers, long operations): a value that only rises
// until it is reset, the scale that a complete task reaches (100 unless the owner sets another),
// and a status text. Derived classes show them when they change.
class GProgressReport {
 public:
  static constexpr int32_t kDefaultScale = 100;

  GProgressReport() : mValue(-1), mScale(kDefaultScale) {}
  virtual ~GProgressReport();
  GProgressReport(const GProgressReport&) = delete;
  GProgressReport& operator=(const GProgressReport&) = delete;

  // Stores a value greater than the current one and reports the change; smaller or equal values
  // are ignored.
  void RaiseValue(int32_t value);
  void ResetValue() { mValue = -1; }
  // Stores and reports a text that differs from the current one.
  void SetText(const GString& text);

  int32_t GetValue() const { return mValue; }
  int32_t GetScale() const { return mScale; }
  void SetScale(int32_t scale) { mScale = scale; }
  const GString& GetText() const { return mText; }

 protected:
  virtual void ValueChanged() {}
  virtual void TextChanged() {}

 private:
  int32_t mValue;
  int32_t mScale;
  GString mText;
};
