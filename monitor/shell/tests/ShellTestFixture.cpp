/*
 * Builds and takes down the surroundings a shell test runs in, with its files in one temporary
 * folder. SetUp starts the base fixture first, then registers process-wide objects and settings;
 * TearDown clears them again, because they would otherwise reach the next test in the same
 * process. The remaining methods act on the Help folder and the fake opener that SetUp made.
 */
#include "ShellTestFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
  // Only the path is set; no program file is made. Its folder exists because Help lies in it.
  GSetSpecialFolderPath(-5, GPathName(GString(mFolder.File("program/QuarrixServer").c_str())));
  setenv("TMPDIR", mFolder.Path().c_str(), 1);

  mOpener = std::make_unique<FakeDesktopOpener>(mFolder.Path());
  NimUITestAnswerer::Clear();
}

void ShellTestFixture::TearDown() {
  mOpener.reset();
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
  // The unnamed stream is closed at the end of the statement, so the file is complete when the
  // method returns.
  std::ofstream(HelpFolder() + "/" + name) << "%PDF-1.4\n";
}

void ShellTestFixture::RemoveOpener() const { mOpener->Remove(); }

std::string ShellTestFixture::Opened(size_t lines) const { return mOpener->Opened(lines); }
