#pragma once

#include <cstdint>
#include <string>

#include "sysframework/core/NimSysFourCharCode.h"

namespace NimSys {
class NoxFileSpec;

// Folders and files of the machine, the user and the program, named by four-character selectors.
// The machine's and the user's folders come from the base library's special folders, which all
// lie under one root (QX_ROOT), so that tests and a user's own run stay apart.
constexpr uint32_t kNoxUserAppData = FourCharCode("UsAp");
constexpr uint32_t kNoxPreferencesFolder = FourCharCode("pref");
constexpr uint32_t kNoxApplicationLogs = FourCharCode("alog");
constexpr uint32_t kNoxGlobalLogs = FourCharCode("glog");
constexpr uint32_t kNoxSettingsFolder = FourCharCode("conf");
constexpr uint32_t kNoxDocuments = FourCharCode("docs");
constexpr uint32_t kNoxSharedDocuments = FourCharCode("appd");
constexpr uint32_t kNoxApplicationSharedDocuments = FourCharCode("tapd");
constexpr uint32_t kNoxProgramFiles = FourCharCode("appl");
constexpr uint32_t kNoxTemporary = FourCharCode("temp");
constexpr uint32_t kNoxTemporaryToo = FourCharCode("flnt");
constexpr uint32_t kNoxBinaries = FourCharCode("bina");
constexpr uint32_t kNoxData = FourCharCode("data");
constexpr uint32_t kNoxResources = FourCharCode("rsrc");
constexpr uint32_t kNoxLogFile = FourCharCode("logf");
constexpr uint32_t kNoxPreferencesFile = FourCharCode("prff");

// Shell folder numbers getSystemFolder knows.
constexpr int32_t kNoxCsidlPersonal = 0x05;
constexpr int32_t kNoxCsidlAppData = 0x1A;
constexpr int32_t kNoxCsidlProgramFiles = 0x26;
constexpr int32_t kNoxCsidlCommonDocuments = 0x2E;

// The company folder below the user's and the machine's folders.
extern const char kNoxCompanyFolder[];  // "Dravenholt"

// 0 and a folder spec on success; a negative result (the file spec cleared) when the folder is unknown
// or cannot be made. The base library makes a missing shell folder whatever create says.
int32_t getSystemFolder(int32_t csidl, bool create, NoxFileSpec& spec);
// False for a selector it does not know (the file spec unchanged) or a failed step (the file spec cleared
// or at the last folder reached). Missing company sub-folders are made only with create.
bool getSpecialFolder(NoxFileSpec& spec, uint32_t selector, bool create);
// The program file, or in the bundle layout (.../App/Contents/Windows/program) the folder App.
bool getApplicationSpec(NoxFileSpec& spec);
bool isBundleLayout();
// 'bina' the program's folder; 'data' and 'rsrc' its "Resources" folder (in the bundle layout,
// the one in "Contents").
bool getApplicationFolder(NoxFileSpec& spec, uint32_t selector, bool create);
// 'logf': "<program> Logs" in Dravenholt/Logs of the preferences folder; 'prff':
// "<program> Prefs" directly in the user's application data folder.
bool getSpecialFile(NoxFileSpec& spec, uint32_t selector, bool create);
// The program file's name without a final ".exe", taken from /proc/self/exe once.
const std::u16string& getExecutableName();
}  // namespace NimSys
