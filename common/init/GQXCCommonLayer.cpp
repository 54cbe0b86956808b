#include "common/init/GQXCCommonLayer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/init/GQXCLibraryStringTableInit.h"
#include "common/init/GQXCStringTableInit.h"

namespace {
constexpr int kSharedPrefsFolder = 33;
constexpr int kUserPrefsFolder = 35;

void RegisterCreated(int32_t number, const GPathName& folder) {
  GCreateFolder(folder);
  GSetSpecialFolderPath(number, folder);
}

// The server's data folders hold users' documents and the server's records: the user's alone.
// One left open by an earlier version (or made under a wide umask) is closed now; a link or
// another user's folder is left as it is.
void RegisterPrivate(int32_t number, const GPathName& folder) {
  RegisterCreated(number, folder);
  const GBuffer native = folder.GetLongNativePath().ToUTF8();
  struct stat status {};
  if (native.Length() == 0 || ::lstat(native.CStr(), &status) != 0) return;
  if (S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) != 0)
    ::chmod(native.CStr(), status.st_mode & 07700);
}
}  // namespace

void GQXCInitCommonLayer(uint32_t flags) {
  // Once per life of the base library: its stop forgets the texts and the folders registered
  // here, so a process that stops and starts it again (as tests do) registers them again.
  static std::atomic<int> startedLife{-1};
  const int life = GGetLibraryLife();
  if (startedLife.exchange(life) == life) return;
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXCStringTableInit,
                                     GQXCStringTableInitCount, false);
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXCLibraryStringTableInit,
                                     GQXCLibraryStringTableInitCount, false);
  GQXCRegisterServerFolders(flags);
}

void GQXCRegisterServerFolders(uint32_t flags) {
  // The same folder as the processes' preference sub-folder "Quarrix Server".
  GPathName server(GGetSpecialFolderPath(kSharedPrefsFolder), GString("Quarrix Server"));
  GSetSpecialFolderPath(kQXCFolderServer, server);
  if ((flags & kQXCCreateServerFolders) != 0) {
    RegisterPrivate(kQXCFolderData, server);
    const char* const subFolders[] = {"HotFolders", "LogFolder", "Quarantined", "CleanData", "MailTemp",
                                      "JobsInTransit"};
    for (int i = 0; i < 6; ++i) RegisterPrivate(kQXCFolderHotFolders + i, GPathName(server, GString(subFolders[i])));
    RegisterCreated(kQXCFolderCommonLinks,
                    GPathName(GGetSpecialFolderPath(kSharedPrefsFolder), GString("Common Links")));
  }
  GPathName user(GGetSpecialFolderPath(kUserPrefsFolder), GString("Quarrix Server"));
  GSetSpecialFolderPath(kQXCFolderUserServer, user);
  if ((flags & kQXCCreateUserFolder) != 0) RegisterCreated(kQXCFolderUserData, user);
}
