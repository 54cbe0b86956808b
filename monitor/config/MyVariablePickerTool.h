#pragma once

#include <memory>
#include <string>
#include <vector>

#include "monitor/widgets/GauVariablePickerTool.h"

class GQXCEmailVariableMgr;
class GString;

// What the variable picker offers for the notification mail's subject and message: the 24
// notification variables, each with a sample value.
class MyVariablePickerTool : public GauVariablePickerTool {
 public:
  MyVariablePickerTool();
  ~MyVariablePickerTool() override;

  void GetVariableNames(std::vector<std::u16string>* names) override;
  void GetPresentValue(std::u16string* nameThenValue) override;

  // The current user's login name, "User" when it cannot be read or is empty.
  static GString SampleUserName();
  // The two-level sample sub-folder "Folder 1/Folder 2".
  static std::vector<GString> SampleFolderNames();

 private:
  std::unique_ptr<GQXCEmailVariableMgr> mVariables;
};
