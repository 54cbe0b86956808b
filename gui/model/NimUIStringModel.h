#pragma once

#include <string>

#include "gui/model/NimUIModel.h"

// A model of one text (UTF-16 code units).
class NimUIStringModel : public NimUIModel {
 public:
  virtual std::u16string GetString() const = 0;
  virtual void SetString(const std::u16string& text) = 0;
};
