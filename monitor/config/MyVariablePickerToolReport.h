#pragma once

#include <memory>
#include <string>
#include <vector>

#include "monitor/widgets/GauVariablePickerTool.h"

// What the variable picker offers for the report and file-name templates of the Processing page:
// the built-in file and user variables and the custom ones ("%Document Status%",
// "%Subfolder Name%", ...), each with a sample value.
class MyVariablePickerToolReport : public GauVariablePickerTool {
 public:
  MyVariablePickerToolReport();
  ~MyVariablePickerToolReport() override;

  void GetVariableNames(std::vector<std::u16string>* names) override;
  void GetPresentValue(std::u16string* nameThenValue) override;

 private:
  class Samples;
  std::unique_ptr<Samples> mVariables;
};
