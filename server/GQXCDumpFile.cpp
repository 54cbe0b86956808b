/*
 * Joins folder and name, adding a slash only where missing; an empty folder gives "/name".
 */
#include "server/GQXCDumpFile.h"

#include "base/string/GString.h"

GString GQXCDumpFile::Join(const GString& folder, const char* name) {
  GString path(folder);
  if (path.IsEmpty() || path.UnitAt(path.UnitLength() - 1) != u'/') path += GString("/");
  path += GString(name);
  return path;
}
