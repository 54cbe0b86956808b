/*
 * Creates files without replacing existing ones and attaches type and creator codes. createFile
 * runs createEmptyFile and then setTypeAndCreator, whose answer it ignores, so a file without its
 * codes still counts as created.
 */
#include "sysframework/file/NoxFileSpecFunctions.h"

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/AppleDoubleFile.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/file/PPosixNoxFileSystem.h"

namespace NimSys {
bool NoxFileSpecFunctions::createEmptyFile(NoxFileSpec& spec) {
  if (!spec.isValid()) {
    lastError = kInvalidField;
    return false;
  }
  if (spec.exists()) {
    lastError = kAlreadyExists;
    return false;
  }
  // The exclusive create settles a race with whoever makes the file meanwhile: it is never
  // replaced.
  lastError = PPosixNoxFileSystem::CreateExclusive(WideToUtf8(spec.fullPath()));
  return lastError == 0;
}

bool NoxFileSpecFunctions::createFile(NoxFileSpec& spec, uint32_t type) {
  if (!createEmptyFile(spec)) return false;
  if (type != 0) setTypeAndCreator(spec, type, 0);
  return true;
}

bool NoxFileSpecFunctions::setTypeAndCreator(NoxFileSpec& spec, uint32_t type, uint32_t creator) {
  if (!spec.exists()) return false;
  // writeAfpInfo answers false here, so the codes go to the companion; the result of saving it is
  // not passed on.
  if (!writeAfpInfo(spec, type, creator)) {
    AppleDoubleFile companion(spec);
    companion.setFinderInfo(type, creator);
    companion.saveEntries();
  }
  return true;
}

bool NoxFileSpecFunctions::writeAfpInfo(NoxFileSpec&, uint32_t, uint32_t) { return false; }
}  // namespace NimSys
