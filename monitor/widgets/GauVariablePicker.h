#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class GauListBox;
class GauVariablePickerTool;
class NimUIPaneDataEntry;
class NimUIPaneEditText;
class NimUIPaneYesNo;

// A small modal dialog that lists the variables a text may contain, shows the present value of
// the selected one and inserts the chosen variable into an edit text or a data entry field at the
// caret, replacing the selection.
class GauVariablePicker : public GauWindow {
 public:
  static constexpr uint32_t kAttributes = 0x1308;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("FPWD");
  static constexpr int32_t kMinimumWidth = 200;
  static constexpr int32_t kMinimumHeight = 250;

  // The tool is not owned; at most one target is given.
  GauVariablePicker(GauVariablePickerTool* tool, NimUIPaneEditText* targetText, NimUIPaneDataEntry* targetField);

  void InsertVariable(int32_t index);
  std::u16string GetChosen() const { return mChosen; }

  GauListBox* GetListBox() const { return mList; }
  NimUIPaneDataEntry* GetValueField() const { return mValueField; }
  NimUIPaneYesNo* GetAnswers() const { return mAnswers; }

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  void ShowPresentValue();

  std::u16string mChosen;
  NimUIPaneEditText* mTargetText;
  NimUIPaneDataEntry* mTargetField;
  NimUIPaneYesNo* mAnswers;
  GauListBox* mList;
  std::vector<std::u16string> mNames;
  NimUIPaneDataEntry* mValueField;
  GauVariablePickerTool* mTool;
};

// Each runs a picker modally over the target and answers whether a variable was inserted.
bool GauRunVariablePicker(GauVariablePickerTool* tool, NimUIPaneEditText* targetText);
bool GauRunVariablePickerForField(GauVariablePickerTool* tool, NimUIPaneDataEntry* targetField);
