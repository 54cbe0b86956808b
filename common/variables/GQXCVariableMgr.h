#pragma once

#include <cstdint>

#include "base/string/GString.h"
#include "base/text/GVariableMgr.h"

// The variables of output names and reports that the common layer knows: the document status,
// the sub-folder name and the hot folder name, each enabled by a flag at construction. The owner
// writes the three values before it expands a template; the library processing layer derives
// from it and supplies the clock, the user and the document.
class GQXCVariableMgr : public GVariableMgr {
 public:
  enum : int { kDocumentStatusVariable = 1, kSubfolderNameVariable = 2, kHotFolderNameVariable = 4, kAllVariables = 7 };
  enum DocumentStatus : int32_t { kStatusOK = 0, kStatusNOK = 1, kStatusNonPDF = 2 };

  GQXCVariableMgr(bool safeNames, int group, int customVariables);
  ~GQXCVariableMgr() override;

  void SetDocumentStatus(int32_t status) { mDocumentStatus = status; }
  int32_t GetDocumentStatus() const { return mDocumentStatus; }
  void SetSubfolderName(const GString& name) { mSubfolderName = name; }
  const GString& GetSubfolderName() const { return mSubfolderName; }
  void SetHotFolderName(const GString& name) { mHotFolderName = name; }
  const GString& GetHotFolderName() const { return mHotFolderName; }

  // The base's names, then the enabled variables of this class.
  void GetVariableNames(GTable<GString>& names) override;
  // Only the enabled variables; a document status other than 0, 1 or 2 is reported (40700018)
  // and leaves the variable unexpanded.
  bool GetCustomVariable(const GString& name, GString& value) override;

 private:
  int32_t mDocumentStatus;
  GString mSubfolderName;
  GString mHotFolderName;
  int mCustomVariables;
};
