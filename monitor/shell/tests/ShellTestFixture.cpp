#include "ShellTestFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GString.h"
#include "base/system/GVersionInfo.h"
#include "common/update/GLUpdateCheck.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "monitor/shell/GQXMUMain.h"
#include "monitor/widgets/GabStartup.h"
#include "monitor/widgets/GabUpdateCheckDialog.h"

void ShellTestFixture::SetUp() {
  NimUITestFixture::SetUp();
  GabStartup();
  // The monitor's own start of its basics, the network services among them.
  GQXMUMain::InitializeBasics();
  GPrefs::RegisterLevel(GPrefs::kUserLevel, new GMemoryPrefsStore, true);
  GPrefs::RegisterLevel(GPrefs::kDefaultsLevel, new GMemoryPrefsStore, true);
  GVersionInfo::Set(new GVersionInfo("Corvane Quarrix Server", "Quarrix Server", "QuarrixServer", "QXS", "QXMU", "QXS",
                                     7, 300, 4, 0, 1234, 0, GString()));
  GLSetUpdateCheckDialog(new GabUpdateCheckDialog());
  std::filesystem::create_directories(HelpFolder());
  GSetSpecialFolderPath(-5, GPathName(GString(mFolder.File("program/QuarrixServer").c_str())));
  setenv("TMPDIR", mFolder.Path().c_str(), 1);

  std::filesystem::create_directories(mFolder.File("bin"));
  const std::string opener = mFolder.File("bin/xdg-open");
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << mFolder.File("opened.log") << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  mOldPath = path != nullptr ? path : "";
  setenv("PATH", (mFolder.File("bin") + ":" + mOldPath).c_str(), 1);
  NimUITestAnswerer::Clear();
}

void ShellTestFixture::TearDown() {
  setenv("PATH", mOldPath.c_str(), 1);
  unsetenv("TMPDIR");
  GClearSpecialFolderPaths();
  NimUITestAnswerer::Clear();
  NimUITestFixture::TearDown();
  GLSetUpdateCheckDialog(nullptr);
  GVersionInfo::Set(nullptr);
  GLocalization::SetLanguage(GString("enUS"));
  GPrefs::Shutdown();
  GQXMUMain::FinalizeBasics();
  GabShutdown();
}

void ShellTestFixture::PutHelpFile(const std::string& name) const {
  std::ofstream(HelpFolder() + "/" + name) << "%PDF-1.4\n";
}

void ShellTestFixture::RemoveOpener() const {
  // Only the test's own folder stays on the search path, so that no opener of the machine runs.
  std::filesystem::remove(mFolder.File("bin/xdg-open"));
  setenv("PATH", mFolder.File("bin").c_str(), 1);
}

std::string ShellTestFixture::Opened(size_t lines) const {
  std::string content;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ifstream in(mFolder.File("opened.log"));
    std::stringstream text;
    text << in.rdbuf();
    content = text.str();
    size_t count = 0;
    for (char c : content) count += c == '\n' ? 1 : 0;
    if (count >= lines) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return content;
}
