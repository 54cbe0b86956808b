/*
 * Holds the fixed list of ignored names and answers exact lookups in it.
 */
#include "folderinputmonitor/GQXFIMIgnoredNames.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"

namespace {
const char* const kIgnoredNames[] = {"thumbs.db", "thumbs.ds", ".DS_Store", "._.DS_Store",
                                     "Desktop DF", "Desktop DB", "Icon_"};
}  // namespace

bool GQXFIMIgnoredNames::Contains(const GString& name) {
  // Every listed name is looked up: the texts are made once.
  static const GTable<GString>* const names = [] {
    // Never deleted, so the table stays usable while other static objects are destroyed at exit.
    GTable<GString>* all = new GTable<GString>;
    GetAll(*all);
    return all;
  }();
  for (const GString& ignored : *names)
    if (name == ignored) return true;
  return false;
}

// Appends to what the table already holds; it is not emptied first.
void GQXFIMIgnoredNames::GetAll(GTable<GString>& names) {
  for (const char* ignored : kIgnoredNames) names.Append(GString(ignored));
}
