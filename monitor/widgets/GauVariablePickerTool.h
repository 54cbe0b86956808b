#pragma once

#include <string>
#include <vector>

// What a variable picker lists: the names of the variables a text may contain and the present
// value of each. The configuration windows implement it over their variable managers.
class GauVariablePickerTool {
 public:
  GauVariablePickerTool() = default;
  GauVariablePickerTool(const GauVariablePickerTool&) = delete;
  GauVariablePickerTool& operator=(const GauVariablePickerTool&) = delete;
  virtual ~GauVariablePickerTool() = default;

  virtual void GetVariableNames(std::vector<std::u16string>* names) = 0;
  // Given a variable's name, replaces it with the variable's present value as text.
  virtual void GetPresentValue(std::u16string* nameThenValue) = 0;
};
