/*
 * Fills a mail variable manager with made-up values, so that the picker can show what each
 * variable would look like in a mail. All samples are set once in the constructor; the two
 * overrides then only query the manager and convert between its strings and the picker's. The
 * samples are derived from a few shared names, so paths, file names and URLs agree with one
 * another.
 */
#include "monitor/config/MyVariablePickerTool.h"

#include <string>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"
#include "base/system/GVersionInfo.h"
#include "base/time/GDateTime.h"
#include "common/variables/GQXCEmailVariableMgr.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
// The URL forms of the samples as the mails give them: blanks escaped.
GString WithBlanksEscaped(const GString& text) {
  // Replacing byte by byte is sound because in UTF-8 the blank's byte never occurs inside a longer
  // character. "My file" becomes "My%20file"; no other character is escaped.
  const GBuffer bytes = text.ToUTF8();
  std::string out;
  for (int i = 0; i < bytes.Length(); ++i) {
    if (bytes.CStr()[i] == ' ') {
      out += "%20";
    } else {
      out += bytes.CStr()[i];
    }
  }
  return GString::FromUTF8(out.data(), static_cast<int>(out.size()));
}
}  // namespace

GString MyVariablePickerTool::SampleUserName() {
  GString name;
  // A failed call and an empty name both lead to the substitute text, so the sample is not left
  // blank by either.
  if (!GSystem::GetUserName(name) || name.IsEmpty()) name = GGetString(41001521);
  return name;
}

std::vector<GString> MyVariablePickerTool::SampleFolderNames() {
  return {GQXMUEditorFormatG(41000082, GString("1")), GQXMUEditorFormatG(41000082, GString("2"))};
}

MyVariablePickerTool::MyVariablePickerTool() : mVariables(new GQXCEmailVariableMgr) {
  GQXMUEditorStringsInit();
  using V = GQXCEmailVariableMgr;
  V& v = *mVariables;
  v.SetVariableValue(V::kUserName, SampleUserName());
  v.SetVariableValue(V::kUserCompany, GGetString(41001520));
  v.SetVariableValue(V::kNumberOfWarnings, GString(5));
  v.SetVariableValue(V::kNumberOfErrors, GString(3));
  v.SetVariableValue(V::kNumberOfFixes, GString(2));
  v.SetVariableValue(V::kNumberOfNonCriticalFailures, GString(1));
  v.SetVariableValue(V::kNumberOfCriticalFailures, GString(0));
  GString result = GGetString(40720626);
  // The same numbers as the single count variables above, in the order the message takes them:
  // critical failures 0, errors 3, non-critical failures 1, warnings 5, fixes 2. Change both
  // places together, or the sample message contradicts the counts.
  const GString counts[] = {GString(0), GString(3), GString(1), GString(5), GString(2)};
  const GString* args[] = {&counts[0], &counts[1], &counts[2], &counts[3], &counts[4]};
  result.Format(args, 5);
  v.SetVariableValue(V::kPreflightResultMessage, result);
  v.SetVariableValue(V::kErrorLevel, GGetString(40720621));
  v.SetVariableValue(V::kHotFolderName, GGetString(41001523));

  GPathName subFolder;
  // Appends one level per name, giving a relative path of two folders that the output and report
  // paths below build on.
  for (const GString& name : SampleFolderNames()) subFolder.AppendString(name);
  const GString file = GGetString(41001524);
  const GString report = GGetString(41001525);
  v.SetVariableValue(V::kSubfolderOfInputFolder, subFolder.GetNativePath());
  v.SetVariableValue(V::kOutputFileName, file);
  v.SetVariableValue(V::kOutputFileNameURL, WithBlanksEscaped(file));
  v.SetVariableValue(V::kReportFileName, report);
  v.SetVariableValue(V::kReportFileNameURL, WithBlanksEscaped(report));
  GString windows = subFolder.GetInternalString();
  // The internal form separates folders with slashes, so "Folder 1/Folder 2" becomes "Folder
  // 1\Folder 2" for the Windows sample.
  windows.ReplaceChar(0, u'/', u'\\');
  v.SetVariableValue(V::kOutputSubfolderWindows, windows);
  v.SetVariableValue(V::kOutputSubfolderMac, subFolder.GetInternalString());
  v.SetVariableValue(V::kOutputSubfolderURL, WithBlanksEscaped(subFolder.GetInternalString()));
  // The sample paths lie under the root of the file system, as they lay under "c:" on Windows.
  GPathName output(GString("/"));
  output.Append(subFolder);
  // Copied before the file name is appended, so that the report lies beside the output file and
  // not beneath it.
  GPathName reportPath = output;
  output.AppendString(file);
  reportPath.AppendString(report);
  v.SetVariableValue(V::kOutputPath, output.GetNativePath());
  v.SetVariableValue(V::kOutputPathURL, output.GetFileURL());
  v.SetVariableValue(V::kReportPath, reportPath.GetNativePath());
  v.SetVariableValue(V::kReportPathURL, reportPath.GetFileURL());
  GString version;
  // Without version information the text stays empty, and the variable is still set.
  if (const GVersionInfo* info = GVersionInfo::Get()) info->GetVersionText(version);
  v.SetVariableValue(V::kApplicationVersion, version);
  GString computer;
  GSystem::GetComputerName(computer);
  v.SetVariableValue(V::kServerName, computer);
  v.SetDateTime(GDateTime());
}

// Defined here because the header only declares GQXCEmailVariableMgr, and the unique_ptr needs the
// complete type to delete it.
MyVariablePickerTool::~MyVariablePickerTool() = default;

void MyVariablePickerTool::GetVariableNames(std::vector<std::u16string>* names) {
  GTable<GString> table;
  mVariables->GetVariableNames(table);
  names->clear();
  for (const GString& name : table) names->push_back(GStringToWString(name));
}

void MyVariablePickerTool::GetPresentValue(std::u16string* nameThenValue) {
  GString value;
  // The one string serves both ways: the name is read from it first, then the value overwrites it.
  mVariables->ResolveVariable(WStringToGString(*nameThenValue), value);
  *nameThenValue = GStringToWString(value);
}
