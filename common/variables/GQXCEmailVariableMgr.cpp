/*
 * Keeps the values of mail variables by index and finds them by name when a text is expanded. The
 * constructor fills the names, the values and the name-to-index table in step, so one index fits
 * all three. The composer stores values with SetVariableValue; expansion reads them back through
 * GetCustomVariable or the user hooks, which share the same table.
 */
#include "common/variables/GQXCEmailVariableMgr.h"

#include "common/log/GQXCLogSupport.h"

namespace {
// The order must follow Index: entry 9 is kHotFolderName. A name too few still compiles and leaves
// a null pointer at the end.
const char* const kNames[GQXCEmailVariableMgr::kVariableCount] = {
    "%User Name%",
    "%User Company%",
    "%Number of Warnings%",
    "%Number of Errors%",
    "%Number of Fixes%",
    "%Number of Non-critical Failures%",
    "%Number of Critical Failures%",
    "%Preflight Result Message%",
    "%Error Level%",
    "%Hot Folder Name%",
    "%Subfolder of Input Folder%",
    "%Output File Name%",
    "%Output File Name URL%",
    "%Report File Name%",
    "%Report File Name URL%",
    "%Output Subfolder Windows%",
    "%Output Subfolder Mac%",
    "%Output Subfolder URL%",
    "%Output Path%",
    "%Output Path URL%",
    "%Report Path%",
    "%Report Path URL%",
    "%Application Version%",
    "%Server Name%",
};

// Allocated once and not deleted, so the returned reference stays valid even during program exit.
const GString& EmptyText() {
  static const GString* empty = new GString;
  return *empty;
}
}  // namespace

GQXCEmailVariableMgr::GQXCEmailVariableMgr() : GVariableMgr(false, kGroupAll) {
  for (int i = 0; i < kVariableCount; ++i) {
    GString name(kNames[i]);
    mIndexes.Insert(name, i);
    mNames.Append(name);
    mValues.Append(GString());
  }
}

GQXCEmailVariableMgr::~GQXCEmailVariableMgr() = default;

void GQXCEmailVariableMgr::SetVariableValue(int index, const GString& value) {
  if (index < 0 || index >= kVariableCount) {
    GQXCLogSupport::LogIllegalValue("GQXCEmailVariableMgr::SetVariableValue", "inIndex", index);
    return;
  }
  mValues[index] = value;
}

// Unlike the setter, a bad index is not reported here and gives the empty text.
const GString& GQXCEmailVariableMgr::GetVariableValue(int index) const {
  return index >= 0 && index < kVariableCount ? mValues[index] : EmptyText();
}

void GQXCEmailVariableMgr::GetVariableNames(GTable<GString>& names) {
  GTable<GString> base;
  GVariableMgr::GetVariableNames(base);
  const GString uniqueID("%Unique ID%");
  const GString documentName("%Current Document Name%");
  for (const GString& name : base) {
    if (name != uniqueID && name != documentName) names.Append(name);
  }
  // Starts at index 2 because the base already lists the user name and company; 22 names are
  // added.
  for (int i = kNumberOfWarnings; i < kVariableCount; ++i) names.Append(mNames[i]);
}

bool GQXCEmailVariableMgr::GetCustomVariable(const GString& name, GString& value) {
  const int* index = mIndexes.Find(name);
  // False tells the caller that the name is unknown; value is left untouched.
  if (index == nullptr) return false;
  value = mValues[*index];
  return true;
}
