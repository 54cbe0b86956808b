/*
 * Offers template variables with sample values, through a variable manager whose job-dependent
 * getters are overridden. The constructor adds the folder names, which are set as values and not
 * asked for through a getter. User name, company and folder samples come from the same sources as
 * in MyVariablePickerTool, so both pickers show matching examples.
 */
#include "monitor/config/MyVariablePickerToolReport.h"

#include "base/container/GTable.h"
#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/variables/GQXCVariableMgr.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/config/MyVariablePickerTool.h"
#include "monitor/widgets/GauWidgetHelpers.h"

// The variable manager of the templates with sample values for what only a job would know.
class MyVariablePickerToolReport::Samples : public GQXCVariableMgr {
 public:
  Samples() : GQXCVariableMgr(true, kGroupAll, kAllVariables) {}
  void GetNow(GDateTime& now) override { now = GDateTime(); }
  void GetUserName(GString& out) override { out = MyVariablePickerTool::SampleUserName(); }
  void GetUserCompany(GString& out) override { out = GGetString(41001520); }
  void GetCurrentDocumentName(GString& out) override { out = GGetString(41001522); }
  // A fixed number stands in for the identifier, so the sample is the same each time.
  void GetUniqueID(GString& out) override { out = GString("47"); }
};

MyVariablePickerToolReport::MyVariablePickerToolReport() : mVariables(new Samples) {
  GQXMUEditorStringsInit();
  const std::vector<GString> folders = MyVariablePickerTool::SampleFolderNames();
  // Joins both levels into a single name, "Folder 1_Folder 2", where the mail picker shows them as
  // a path.
  GString subFolder = folders[0];
  subFolder += GString("_");
  subFolder += folders[1];
  mVariables->SetSubfolderName(subFolder);
  mVariables->SetHotFolderName(GGetString(41001523));
}

// Samples is complete only in this source file, so the destructor that deletes it must be defined
// here.
MyVariablePickerToolReport::~MyVariablePickerToolReport() = default;

void MyVariablePickerToolReport::GetVariableNames(std::vector<std::u16string>* names) {
  GTable<GString> table;
  mVariables->GetVariableNames(table);
  names->clear();
  for (const GString& name : table) names->push_back(GStringToWString(name));
}

void MyVariablePickerToolReport::GetPresentValue(std::u16string* nameThenValue) {
  GString value;
  // The name must be converted before the assignment below replaces it with the value.
  mVariables->ResolveVariable(WStringToGString(*nameThenValue), value);
  *nameThenValue = GStringToWString(value);
}
