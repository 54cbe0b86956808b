#include "folderinputmonitor/GQXFIMIgnoredNames.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"

namespace {
const char* const kIgnoredNames[] = {"thumbs.db", "thumbs.ds", ".DS_Store", "._.DS_Store",
                                     "Desktop DF", "Desktop DB", "Icon_"};
}  // namespace

bool GQXFIMIgnoredNames::Contains(const GString& name) {
  for (const char* ignored : kIgnoredNames)
    if (name == GString(ignored)) return true;
  return false;
}

void GQXFIMIgnoredNames::GetAll(GTable<GString>& names) {
  for (const char* ignored : kIgnoredNames) names.Append(GString(ignored));
}
