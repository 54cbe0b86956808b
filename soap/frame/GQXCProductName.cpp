/*
 * Seeds the name from the build, then lets the version record, if any, fill it in.
 */
#include "soap/frame/GQXCProductName.h"

#include "base/string/GString.h"
#include "base/system/GBuildInfo.h"
#include "base/system/GVersionInfo.h"

GString GQXCProductFullName() {
  GString name(GBuildInfo::ProductName());
  if (const GVersionInfo* info = GVersionInfo::Get()) info->GetFullName(name);
  return name;
}
