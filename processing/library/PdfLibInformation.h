#pragma once

#include <cstdint>

#include "base/string/GString.h"

class GPathName;
template <class T>
class GTable;

// What the monitor and the engine ask the PDF library about itself, for the support information
// and the choice of report templates and languages. The wrappers never throw.

// The library's identity: version numbers, build data and limits, and three names.
struct PdfLibLibraryInfo {
  int32_t mMajorVersion = 0;
  int32_t mMinorVersion = 0;
  int32_t mBuildType = 0;
  int32_t mReleaseNumber = 0;
  int32_t mBuildNumber = 0;
  int32_t mLimit1 = 0;
  int32_t mLimit2 = 0;
  int32_t mLimit3 = 0;
  GString mApplicationName;
  GString mCrypticName;
  GString mProductCode;
};
int32_t PdfLibGetLibraryInfo(PdfLibLibraryInfo& info);

// Whether the file is a valid report template, and then its name.
int32_t PdfLibGetReportTemplateInfo(const GPathName& file, bool& valid, GString& name);

// The report languages: their codes and, in the same order, their names.
int32_t PdfLibGetSupportedLanguages(GTable<GString>& codes, GTable<GString>& names);
