#pragma once

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "base/text/GVariableMgr.h"
#include "base/time/GDateTime.h"

// The variables of notification mails ("%Hot Folder Name%", "%Number of Errors%", ...). The
// composer of a mail fills the values by index, then expands the subject and the message; the
// editor offers the names. The document name and the unique id mean nothing in a mail and
// expand to the empty text.
class GQXCEmailVariableMgr : public GVariableMgr {
 public:
  enum Index : int {
    kUserName = 0,
    kUserCompany,
    kNumberOfWarnings,
    kNumberOfErrors,
    kNumberOfFixes,
    kNumberOfNonCriticalFailures,
    kNumberOfCriticalFailures,
    kPreflightResultMessage,
    kErrorLevel,
    kHotFolderName,
    kSubfolderOfInputFolder,
    kOutputFileName,
    kOutputFileNameURL,
    kReportFileName,
    kReportFileNameURL,
    kOutputSubfolderWindows,
    kOutputSubfolderMac,
    kOutputSubfolderURL,
    kOutputPath,
    kOutputPathURL,
    kReportPath,
    kReportPathURL,
    kApplicationVersion,
    kServerName,
    kVariableCount
  };

  // The event time is the time of construction.
  GQXCEmailVariableMgr();
  ~GQXCEmailVariableMgr() override;

  // An index outside 0 to 23 is reported (40700018) and changes nothing.
  void SetVariableValue(int index, const GString& value);
  const GString& GetVariableValue(int index) const;
  void SetDateTime(const GDateTime& dateTime) { mDateTime = dateTime; }

  // The base's names without "%Unique ID%" and "%Current Document Name%", then the mail's own.
  void GetVariableNames(GTable<GString>& names) override;
  void GetNow(GDateTime& now) override { now = mDateTime; }
  void GetUserName(GString& out) override { out = mValues[kUserName]; }
  void GetUserCompany(GString& out) override { out = mValues[kUserCompany]; }
  void GetCurrentDocumentName(GString& out) override { out.Clear(); }
  void GetUniqueID(GString& out) override { out.Clear(); }
  bool GetCustomVariable(const GString& name, GString& value) override;

 private:
  GDateTime mDateTime;
  GHashTable<GString, int> mIndexes;
  GTable<GString> mNames;
  GTable<GString> mValues;
};
