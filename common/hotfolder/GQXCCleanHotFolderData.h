#pragma once

#include "base/path/GPathName.h"

// The output files of one successful job that the cleaner is to look after, in four groups of
// folder and file (two files for the reports). A file is named relative to the folder before it;
// a group whose folder is empty has no file.
class GQXCCleanHotFolderData {
 public:
  bool operator==(const GQXCCleanHotFolderData& other) const {
    return mReportFolderParent == other.mReportFolderParent && mPdfReportFileRelative == other.mPdfReportFileRelative &&
           mXmlReportFileRelative == other.mXmlReportFileRelative && mNonPdfFolderParent == other.mNonPdfFolderParent &&
           mNonPdfFileRelative == other.mNonPdfFileRelative &&
           mOriginalPdfFolderParent == other.mOriginalPdfFolderParent &&
           mOriginalPdfFileRelative == other.mOriginalPdfFileRelative &&
           mProcessedPdfFolderParent == other.mProcessedPdfFolderParent &&
           mProcessedPdfFileRelative == other.mProcessedPdfFileRelative;
  }
  bool operator!=(const GQXCCleanHotFolderData& other) const { return !(*this == other); }

  GPathName mReportFolderParent;
  GPathName mPdfReportFileRelative;
  GPathName mXmlReportFileRelative;
  GPathName mNonPdfFolderParent;
  GPathName mNonPdfFileRelative;
  GPathName mOriginalPdfFolderParent;
  GPathName mOriginalPdfFileRelative;
  GPathName mProcessedPdfFolderParent;
  GPathName mProcessedPdfFileRelative;
};
