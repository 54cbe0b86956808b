#pragma once

#include <string>

#include "gui/model/NimUIStringModel.h"

// A string model that keeps its text; storing another text broadcasts 'modc'.
class NimUIPersistentStringModel : public NimUIStringModel {
 public:
  explicit NimUIPersistentStringModel(const std::u16string& text = std::u16string()) : mText(text) {}

  std::u16string GetString() const override { return mText; }
  // The same code units change nothing and broadcast nothing.
  void SetString(const std::u16string& text) override;

 private:
  std::u16string mText;
};
