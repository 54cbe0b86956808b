#pragma once

#include <cstdint>

#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/variables/GQXCVariableMgr.h"

class GPathName;
class GQXCJobInfo;

// Names the files a job writes or moves: the hot folder's naming convention of the file's kind,
// expanded with the job's values, or the default name; the folder of the outcome, keeping the
// input sub-folder when asked; and, for names built on the unique id, a name no file has yet.
class GQXLPVariableMgr : public GQXCVariableMgr {
 public:
  // The processor id tells apart the names that two processors make unique at the same time.
  explicit GQXLPVariableMgr(const GString& processorID);
  ~GQXLPVariableMgr() override;

  // folderType: 0 to 20; namingKind: 0 original, 1 processed file, 2 non-PDF original, 3 PDF
  // report, 4 XML report.
  void GetResolvedPathName(const GQXCJobInfo& job, const GDateTime& namingDate, int32_t folderType,
                           int32_t namingKind, GPathName& outFolder, GString& outFileName);
  // When a file of that name exists in the folder, the name becomes "<base>_<processor id><n>"
  // with the first number n from 0 that no file uses (the name stays after 100,000 tries).
  // A name that would pass the file system's limit of 255 bytes is shortened on a character
  // boundary: the base before the added number gives way, the number and the extension stay.
  void MakeNameFree(const GPathName& folder, GString& fileName) const;
  // The document name the names are made from in place of the file's base name (empty: the
  // file's own), followed by an addition that stays when a long name is shortened, so that every
  // file of a job can follow one new name.
  void SetDocumentStem(const GString& stem, const GString& addition = GString());
  // While quiet, shortened names are not logged (names tried before the one used).
  void SetQuiet(bool quiet);
  // base + ending within 255 bytes of UTF-8: base is cut at a character boundary, ending stays.
  static GString FitName(const GString& base, const GString& ending);

  // The document status the variable "%Document Status%" shows for the folder type.
  static int32_t DocumentStatusOfFolderType(int32_t folderType);

  void GetNow(GDateTime& now) override;
  void GetUserName(GString& out) override;
  void GetUserCompany(GString& out) override;
  void GetCurrentDocumentName(GString& out) override;
  void GetUniqueID(GString& out) override;

 private:
  GString mProcessorID;
  GDateTime mNamingDate;
  GString mUserName;
  GString mUserCompany;
  GString mDocumentName;
  GString mDocumentStem;
  GString mStemAddition;
  int32_t mJobID;
  bool mUniqueIDUsed;
  bool mQuiet = false;

  void LogShortened(const GString& longName, const GString& shortName) const;
};
