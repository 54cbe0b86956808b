/*
 * Builds the namespace prefix of a session: id 3 gives "Session\3\" and -1 gives "Global\".
 */
#include "base/ipc/GIPCSessions.h"

#include "base/string/GString.h"

GString GIPCSessions::GetSessionPrefix(int id) {
  if (id == kGlobalSession) return GString("Global\\");
  GString prefix("Session\\");
  prefix += GString(id);
  prefix += GString("\\");
  return prefix;
}

GString GIPCSessions::GetCurrentSessionPrefix() { return GetSessionPrefix(GetCurrentSessionID()); }
