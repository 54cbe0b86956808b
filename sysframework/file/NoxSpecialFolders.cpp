/*
 * Turns selectors and shell folder numbers into file specifications. The user's and the shared
 * folders come from the base library, while the application's own locations start from the path of
 * the running program. Either way the caller's specification is set to a starting point and then
 * walked up or down step by step, so a call that fails midway can leave it changed.
 */
#include "sysframework/file/NoxSpecialFolders.h"

#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/file/PPosixNoxFileSystem.h"

namespace NimSys {
const char kNoxCompanyFolder[] = "Dravenholt";

namespace {
// Negative once cast to int32_t, as callers that test for < 0 or >= 0 rely on.
constexpr int32_t kFailed = static_cast<int32_t>(0x80004005u);  // E_FAIL

bool SetFolder(NoxFileSpec& spec, const GPathName& path) {
  GBuffer bytes = path.GetNativePath().ToUTF8();
  std::u16string wide;
  if (path.IsEmpty() || !Utf8ToWide(std::string(bytes.Data() != nullptr ? bytes.Data() : "", bytes.Length()), wide)) {
    spec.clear();
    return false;
  }
  wide += u"/";
  spec.setPath(wide.c_str());
  return spec.isValid();
}

bool ProgramFile(NoxFileSpec& spec) {
  std::string path;
  std::u16string wide;
  if (!PPosixNoxFileSystem::GetExecutablePath(path) || !Utf8ToWide(path, wide)) {
    spec.clear();
    return false;
  }
  spec.setPath(wide.c_str());
  return spec.isValid();
}

bool SharedDocuments(bool create, NoxFileSpec& spec) { return getSystemFolder(kNoxCsidlCommonDocuments, create, spec) == 0; }
}  // namespace

// The result is either 0 or kFailed, so the callers' tests for == 0 and for >= 0 come to the same.
int32_t getSystemFolder(int32_t csidl, bool, NoxFileSpec& spec) {
  int base;
  switch (csidl) {
    case kNoxCsidlPersonal:
      base = kCSIDLPersonal;
      break;
    case kNoxCsidlAppData:
      base = kCSIDLAppData;
      break;
    case kNoxCsidlProgramFiles:
      base = kCSIDLProgramFiles;
      break;
    case kNoxCsidlCommonDocuments:
      // Documents shared by every user live with the machine's common data here.
      base = kCSIDLCommonAppData;
      break;
    default:
      spec.clear();
      return kFailed;
  }
  GPathName folder;
  // The base library can report failure by throwing; callers here get an error number and a
  // cleared specification instead.
  try {
    GGetSpecialFolder(base, folder);
  } catch (const GException&) {
    spec.clear();
    return kFailed;
  }
  return SetFolder(spec, folder) ? 0 : kFailed;
}

bool getSpecialFolder(NoxFileSpec& spec, uint32_t selector, bool create) {
  switch (selector) {
    case kNoxUserAppData:
    case kNoxPreferencesFolder:
      return getSystemFolder(kNoxCsidlAppData, create, spec) >= 0;
    case kNoxApplicationLogs:
    case kNoxGlobalLogs:
      return getSystemFolder(kNoxCsidlAppData, create, spec) >= 0 && spec.enterSubfolder(kNoxCompanyFolder, create) &&
             spec.enterSubfolder("Logs", create);
    case kNoxSettingsFolder: {
      // Unlike for the log folders, the later steps run even after a failure, and the result is
      // true only if all three succeeded.
      bool found = getSystemFolder(kNoxCsidlAppData, create, spec) >= 0;
      bool company = spec.enterSubfolder(kNoxCompanyFolder, create);
      bool settings = spec.enterSubfolder("Application Settings", create);
      return found && company && settings;
    }
    case kNoxDocuments:
      return getSystemFolder(kNoxCsidlPersonal, create, spec) == 0;
    case kNoxSharedDocuments:
      return SharedDocuments(create, spec);
    case kNoxApplicationSharedDocuments: {
      SharedDocuments(create, spec);
      bool company = spec.enterSubfolder(kNoxCompanyFolder, create);
      bool program = spec.enterSubfolder(getExecutableName().c_str(), create);
      return company && program;
    }
    case kNoxProgramFiles:
      return getSystemFolder(kNoxCsidlProgramFiles, create, spec) == 0;
    case kNoxTemporary:
    case kNoxTemporaryToo: {
      GPathName temp;
      GGetTempFolder(temp);
      SetFolder(spec, temp);
      return true;
    }
    default:
      return false;
  }
}

const std::u16string& getExecutableName() {
  // Initialised on the first call, just once even with several threads; if the path cannot be
  // read, the empty name is kept for the life of the process.
  static const std::u16string name = [] {
    std::string path;
    std::u16string wide;
    if (!PPosixNoxFileSystem::GetExecutablePath(path) || !Utf8ToWide(path, wide)) return std::u16string();
    size_t slash = wide.rfind(u'/');
    if (slash != std::u16string::npos) wide.erase(0, slash + 1);
    const std::u16string suffix = u".exe";
    // The size test is strict, so a file called just ".exe" keeps its name; "Tool.exe" becomes
    // "Tool", while "Tool.EXE" stays whole because the comparison is exact.
    if (wide.size() > suffix.size() && wide.compare(wide.size() - suffix.size(), suffix.size(), suffix) == 0) {
      wide.resize(wide.size() - suffix.size());
    }
    return wide;
  }();
  return name;
}

bool isBundleLayout() {
  NoxFileSpec spec;
  if (!ProgramFile(spec)) return false;
  std::u16string above;
  std::u16string programFolder;
  std::u16string ignored;
  std::u16string contents;
  // For "/x/App/Contents/Windows/Tool" the parent text ends in "Windows"; this split takes that
  // off, and the next one takes "Contents" off what is left.
  if (!NoxFileSpec::splitPath(spec.getParentText(), above, programFolder)) return false;
  NoxFileSpec::splitPath(above, ignored, contents);
  return programFolder == u"Windows" && contents == u"Contents";
}

bool getApplicationSpec(NoxFileSpec& spec) {
  if (!ProgramFile(spec)) return false;
  if (!isBundleLayout()) return true;
  // From App/Contents/Windows/Tool the three steps reach Windows, Contents and then App.
  return spec.toContainingFolder() && spec.moveUp() && spec.moveUp();
}

bool getApplicationFolder(NoxFileSpec& spec, uint32_t selector, bool create) {
  if (!ProgramFile(spec) || !spec.toContainingFolder()) return false;
  switch (selector) {
    case kNoxBinaries:
      return true;
    case kNoxData:
    case kNoxResources:
      // Moves from Windows to Contents, so that "Resources" is entered beside the program's folder
      // instead of inside it.
      if (isBundleLayout() && !spec.moveUp()) return false;
      return spec.enterSubfolder("Resources", create);
    default:
      return false;
  }
}

bool getSpecialFile(NoxFileSpec& spec, uint32_t selector, bool create) {
  switch (selector) {
    case kNoxLogFile:
      // These steps lead to the same folder as the log selectors of getSpecialFolder; for a
      // program named "Tool" the file is "Tool Logs".
      if (!getSpecialFolder(spec, kNoxPreferencesFolder, create) || !spec.enterSubfolder(kNoxCompanyFolder, create) ||
          !spec.enterSubfolder("Logs", create)) {
        return false;
      }
      return spec.setFileName((getExecutableName() + u" Logs").c_str());
    case kNoxPreferencesFile:
      if (getSystemFolder(kNoxCsidlAppData, create, spec) < 0) return false;
      return spec.setFileName((getExecutableName() + u" Prefs").c_str());
    default:
      return false;
  }
}
}  // namespace NimSys
