#pragma once

#include <cstdint>

#include "base/string/GString.h"

// The file-name templates with which a hot folder names its output files, one per kind, and the
// rule for sub-folders of the input folder. Templates hold variables such as
// "%Current Document Name%"; the extension is not part of them. Members stand in wire order.
class GQXCNamingConventions {
 public:
  enum Kind { kOriginal = 0, kProcessed = 1, kNonPDF = 2, kReportPDF = 3, kReportXML = 4 };
  enum SubFolderHandling : int32_t { kNoSubFolders = 0, kKeepFolderStructure = 1, kFlattenFolderStructure = 2 };

  GQXCNamingConventions();
  GQXCNamingConventions(const GQXCNamingConventions& other) = default;
  GQXCNamingConventions& operator=(const GQXCNamingConventions& other) = default;
  ~GQXCNamingConventions() = default;

  // A kind outside 0 to 4 is reported (40700018) and gives the non-PDF template.
  const GString& GetNamingConvention(int kind) const;
  // A kind outside 0 to 4 is reported and changes nothing.
  void SetNamingConvention(int kind, const GString& convention);

  int32_t GetSubFolderHandling() const { return mSubFolderHandling; }
  // Stored unchecked.
  virtual void SetSubFolderHandling(int32_t handling) { mSubFolderHandling = handling; }

 private:
  GString* Slot(int kind);

  GString mOriginal;
  GString mProcessed;
  GString mNonPDF;
  GString mReportPDF;
  GString mReportXML;
  int32_t mSubFolderHandling;
};
