// The watchdog's service registration against a unit folder under a test root and a fake
// systemctl that records its arguments, so neither root nor systemd is needed.
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "server/GQXCWatchdogService.h"
#include "testing/TempFolder.h"
#include "testing/TextFiles.h"

namespace {

class WatchdogServiceInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    mUnitFolder = mRoot.Path() + "/etc/systemd/system";
    std::error_code error;
    std::filesystem::create_directories(mUnitFolder, error);
    ASSERT_FALSE(error) << mUnitFolder;
    mSystemctl = mRoot.File("systemctl");
    // Records each call's arguments on a line; exits with the code in the file "exit", if any.
    WriteFile(mSystemctl,
              "#!/bin/sh\n"
              "echo \"$*\" >> '" + mRoot.File("calls") + "'\n"
              "[ -f '" + mRoot.File("exit") + "' ] && exit $(cat '" + mRoot.File("exit") + "')\n"
              "exit 0\n");
    ASSERT_EQ(0, chmod(mSystemctl.c_str(), 0755));
    setenv("QX_ROOT", mRoot.Path().c_str(), 1);
    setenv("QX_SYSTEMCTL", mSystemctl.c_str(), 1);
    // The tests say who installs; a run under sudo must not decide it.
    unsetenv("SUDO_UID");
    unsetenv("SUDO_USER");
    unsetenv("QX_SERVICE_WRITABLE_FOLDERS");
  }
  void TearDown() override {
    unsetenv("QX_ROOT");
    unsetenv("QX_SYSTEMCTL");
    unsetenv("QX_SERVICE_WRITABLE_FOLDERS");
    unsetenv("SUDO_UID");
    unsetenv("SUDO_USER");
  }

  std::string UnitPath() const { return mUnitFolder + "/" + kGQXCWatchdogUnitName; }
  std::string Calls() const { return access(mRoot.File("calls").c_str(), F_OK) == 0 ? ReadFile(mRoot.File("calls")) : ""; }
  void SystemctlExits(int code) { WriteFile(mRoot.File("exit"), std::to_string(code) + "\n"); }

  template <class Call>
  int ErrorOf(Call call) {
    try {
      call();
    } catch (const PWin32SystemException& e) {
      return e.GetWin32Error();
    }
    return 0;
  }

  TempFolder mRoot;
  std::string mUnitFolder;
  std::string mSystemctl;
};

// The name of the first entry of the folder, or none.
const char* EntryOf(const std::string& folder) {
  static std::string name;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return nullptr;
  const char* found = nullptr;
  while (dirent* entry = readdir(dir)) {
    if (std::string(entry->d_name) == "." || std::string(entry->d_name) == "..") continue;
    name = entry->d_name;
    found = name.c_str();
    break;
  }
  closedir(dir);
  return found;
}

GPathName Path(const std::string& path) { return GPathName(GString::FromUTF8(path.c_str())); }

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

TEST_F(WatchdogServiceInstall, InstallWritesADemandStartUnitWithTheRestartLimitsAndReloads) {
  InstallWatchdogService(Path("/opt/Quarrix Server/100%$HOME/QuarrixServerWatchdog"));
  EXPECT_EQ(UnitPath(), std::string(GQXCGetWatchdogUnitPath().GetNativePath().ToUTF8().CStr()));
  const std::string unit = ReadFile(UnitPath());
  EXPECT_NE(std::string::npos, unit.find("Description=Corvane Quarrix Server Watchdog\n"));
  // The path in quotes, its specifier sign doubled, names exactly the program (systemd expands no
  // variables in the program's path).
  EXPECT_NE(std::string::npos, unit.find("ExecStart=\"/opt/Quarrix Server/100%%$HOME/QuarrixServerWatchdog\"\n"));
  for (const char* line : {"StartLimitIntervalSec=86400\n", "StartLimitBurst=3\n", "Restart=on-failure\n",
                           "RestartSec=0\n", "RestartPreventExitStatus=1\n", "KillMode=process\n",
                           "TimeoutStopSec=180\n", "PrivateTmp=yes\n", "UMask=0077\n", "NoNewPrivileges=yes\n"}) {
    EXPECT_NE(std::string::npos, unit.find(line)) << line;
  }
  // Under any other kill mode a crash of the watchdog would end the servers it should adopt.
  EXPECT_EQ(1u, CountOf(unit, "KillMode="));
  // Installing never enables it.
  EXPECT_EQ("daemon-reload\n", Calls());
  struct stat info {};
  ASSERT_EQ(0, stat(UnitPath().c_str(), &info));
  EXPECT_EQ(0644u, info.st_mode & 0777u);
}

// The User= line of the unit an installation writes; the unit is removed again.
std::string UserLineOf(const std::string& unitPath) {
  InstallWatchdogService(Path("/opt/quarrix/QuarrixServerWatchdog"));
  const std::string unit = ReadFile(unitPath);
  unlink(unitPath.c_str());
  const size_t start = unit.find("\nUser=");
  if (start == std::string::npos || unit.find("\nUser=", start + 1) != std::string::npos) return "(none or twice)";
  return unit.substr(start + 1, unit.find('\n', start + 1) - start - 1);
}

TEST_F(WatchdogServiceInstall, TheServiceRunsAsTheUserWhoInstallsIt) {
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nullptr, nobody);
  const std::string nobodyUid = std::to_string(nobody->pw_uid);
  if (getuid() != 0) {
    // A user without root rights installs for itself, whatever sudo's variables say.
    setenv("SUDO_UID", nobodyUid.c_str(), 1);
    setenv("SUDO_USER", "nobody", 1);
    EXPECT_EQ(std::string("User=") + getpwuid(getuid())->pw_name, UserLineOf(UnitPath()));
    return;
  }
  // Root itself.
  EXPECT_EQ("User=root", UserLineOf(UnitPath()));
  // Root through sudo: the user behind it.
  setenv("SUDO_UID", nobodyUid.c_str(), 1);
  setenv("SUDO_USER", "nobody", 1);
  EXPECT_EQ("User=nobody", UserLineOf(UnitPath()));
  // Variables that do not name one real account install nothing.
  for (const auto& vars : std::vector<std::pair<const char*, const char*>>{
           {"0", "nobody"}, {"", "nobody"}, {"65534x", "nobody"}, {nullptr, "nobody"}, {"65534", nullptr},
           {"65534", "no-such-user-here"}}) {
    if (vars.first != nullptr) {
      setenv("SUDO_UID", vars.first, 1);
    } else {
      unsetenv("SUDO_UID");
    }
    if (vars.second != nullptr) {
      setenv("SUDO_USER", vars.second, 1);
    } else {
      unsetenv("SUDO_USER");
    }
    EXPECT_EQ(1057, ErrorOf([] { InstallWatchdogService(Path("/opt/quarrix/QuarrixServerWatchdog")); }))
        << (vars.first != nullptr ? vars.first : "(unset)") << " " << (vars.second != nullptr ? vars.second : "(unset)");
    EXPECT_NE(0, access(UnitPath().c_str(), F_OK));
  }
}

// The line of the unit that starts with the key, without its line end; empty when there is none.
std::string LineOf(const std::string& unit, const std::string& key) {
  const size_t start = unit.find("\n" + key);
  if (start == std::string::npos) return std::string();
  return unit.substr(start + 1, unit.find('\n', start + 1) - start - 1);
}

TEST_F(WatchdogServiceInstall, TheServiceWritesOnlyItsRootAndTheNamedHotFolderParents) {
  setenv("QX_SERVICE_WRITABLE_FOLDERS", "/srv/hot folders:/home/ann/Hot%1::", 1);
  InstallWatchdogService(Path("/opt/quarrix/QuarrixServerWatchdog"));
  const std::string unit = ReadFile(UnitPath());
  EXPECT_EQ("ReadWritePaths=\"-" + mRoot.Path() + "\" \"-/srv/hot folders\" \"-/home/ann/Hot%%1\"",
            LineOf(unit, "ReadWritePaths="));
  for (const char* line :
       {"ProtectSystem=strict", "ProtectHome=read-only", "PrivateDevices=yes", "ProtectKernelTunables=yes",
        "ProtectKernelModules=yes", "ProtectKernelLogs=yes", "ProtectControlGroups=yes",
        "RestrictAddressFamilies=AF_INET AF_UNIX AF_NETLINK", "RestrictNamespaces=yes", "LockPersonality=yes",
        "MemoryDenyWriteExecute=yes", "RestrictRealtime=yes", "SystemCallFilter=@system-service"}) {
    EXPECT_EQ(line, LineOf(unit, line)) << line;
  }
  // A user's service needs no capability at all; root's keeps its rights over files and priorities.
  EXPECT_EQ(getuid() == 0 ? "CapabilityBoundingSet=CAP_DAC_OVERRIDE CAP_DAC_READ_SEARCH CAP_FOWNER CAP_SYS_NICE"
                          : "CapabilityBoundingSet=",
            LineOf(unit, "CapabilityBoundingSet="));
  unlink(UnitPath().c_str());

  // A folder the unit cannot name, or that is not absolute, is refused and writes no unit.
  for (const char* folders : {"relative/hot", "/srv/a\nExecStartPre=/bin/evil"}) {
    setenv("QX_SERVICE_WRITABLE_FOLDERS", folders, 1);
    EXPECT_EQ(123, ErrorOf([] { InstallWatchdogService(Path("/opt/quarrix/QuarrixServerWatchdog")); })) << folders;
    EXPECT_NE(0, access(UnitPath().c_str(), F_OK)) << folders;
  }
}

// systemd's own judgement of the unit, where its analyzer is installed.
TEST_F(WatchdogServiceInstall, SystemdRatesTheUnitAsWellProtected) {
  const char* analyzer = "/usr/bin/systemd-analyze";
  if (access(analyzer, X_OK) != 0) GTEST_SKIP() << "systemd-analyze is not installed";
  InstallWatchdogService(Path("/bin/true"));
  const std::string report = mRoot.File("security");
  const std::string command = std::string(analyzer) + " security --offline=true --threshold=45 '" + UnitPath() +
                              "' > '" + report + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string text = ReadFile(report);
  const size_t level = text.find("Overall exposure level");
  if (level == std::string::npos) GTEST_SKIP() << "this systemd-analyze cannot rate a unit file: " << text.substr(0, 300);
  EXPECT_EQ(0, status) << text.substr(level);
}

TEST_F(WatchdogServiceInstall, ErrorsCarryTheServiceManagersNumbers) {
  const GPathName program = Path("/opt/quarrix/QuarrixServerWatchdog");
  // Nothing installed yet.
  EXPECT_EQ(1060, ErrorOf([] { UninstallWatchdogService(); }));
  EXPECT_EQ(1060, ErrorOf([] { StartWatchdogService(0, nullptr); }));
  EXPECT_EQ("", Calls());
  // A path a unit cannot name.
  EXPECT_EQ(123, ErrorOf([] { InstallWatchdogService(Path("relative/QuarrixServerWatchdog")); }));
  EXPECT_EQ(123, ErrorOf([] { InstallWatchdogService(Path("/opt/a\nExecStartPre=/bin/evil")); }));
  EXPECT_EQ(123, ErrorOf([] { InstallWatchdogService(Path("/opt/a\"b/QuarrixServerWatchdog")); }));
  EXPECT_EQ(123, ErrorOf([] { InstallWatchdogService(Path("/opt/a\\b/QuarrixServerWatchdog")); }));
  EXPECT_NE(0, access(UnitPath().c_str(), F_OK));

  // A second installation leaves the first unit as it was.
  InstallWatchdogService(program);
  const std::string first = ReadFile(UnitPath());
  EXPECT_EQ(1073, ErrorOf([] { InstallWatchdogService(Path("/other/QuarrixServerWatchdog")); }));
  EXPECT_EQ(first, ReadFile(UnitPath()));

  // systemctl's own failures: missing rights, an unknown unit, anything else.
  SystemctlExits(4);
  EXPECT_EQ(5, ErrorOf([] { StartWatchdogService(0, nullptr); }));
  SystemctlExits(5);
  EXPECT_EQ(1060, ErrorOf([] { StartWatchdogService(0, nullptr); }));
  SystemctlExits(1);
  EXPECT_EQ(1053, ErrorOf([] { StartWatchdogService(0, nullptr); }));

  // A unit folder this user may not write.
  if (geteuid() != 0) {
    ASSERT_EQ(0, chmod(mUnitFolder.c_str(), 0555));
    EXPECT_EQ(5, ErrorOf([] { UninstallWatchdogService(); }));
    EXPECT_EQ(0, access(UnitPath().c_str(), F_OK));
    ASSERT_EQ(0, chmod(mUnitFolder.c_str(), 0755));
  }
}

TEST_F(WatchdogServiceInstall, StartAndUninstallCallSystemctlAndRemoveTheUnit) {
  InstallWatchdogService(Path("/opt/quarrix/QuarrixServerWatchdog"));
  const char* const arguments[] = {"/opt/quarrix/QuarrixServerWatchdog", "startservice"};
  StartWatchdogService(2, arguments);
  UninstallWatchdogService();
  EXPECT_NE(0, access(UnitPath().c_str(), F_OK));
  EXPECT_EQ("daemon-reload\nstart corvane-quarrix-server-watchdog.service\ndaemon-reload\n", Calls());
  // No temporary file is left beside the units.
  EXPECT_EQ(nullptr, EntryOf(mUnitFolder));
}

// An administrator enabled the unit, for the target of its install section and for another one:
// removing it takes every start link along and leaves what is not its link.
TEST_F(WatchdogServiceInstall, UninstallRemovesTheStartLinksOfAnEnabledUnit) {
  InstallWatchdogService(Path("/opt/quarrix/QuarrixServerWatchdog"));
  const std::string unitName = kGQXCWatchdogUnitName;
  for (const char* target :
       {"multi-user.target.wants", "graphical.target.wants", "other.target.requires", "unrelated.d"}) {
    ASSERT_EQ(0, mkdir((mUnitFolder + "/" + target).c_str(), 0755)) << target;
    ASSERT_EQ(0, symlink(UnitPath().c_str(), (mUnitFolder + "/" + target + "/" + unitName).c_str())) << target;
  }
  ASSERT_EQ(0, symlink("/lib/systemd/system/other.service",
                       (mUnitFolder + "/multi-user.target.wants/other.service").c_str()));
  // A folder under the name, and a wants folder that is a link, are no start links of this unit.
  ASSERT_EQ(0, mkdir((mUnitFolder + "/sockets.target.wants").c_str(), 0755));
  ASSERT_EQ(0, mkdir((mUnitFolder + "/sockets.target.wants/" + unitName).c_str(), 0755));
  TempFolder elsewhere;
  ASSERT_EQ(0, symlink(UnitPath().c_str(), elsewhere.File(unitName).c_str()));
  ASSERT_EQ(0, symlink(elsewhere.Path().c_str(), (mUnitFolder + "/linked.target.wants").c_str()));

  UninstallWatchdogService();
  EXPECT_FALSE(Exists(UnitPath()));
  for (const char* target : {"multi-user.target.wants", "graphical.target.wants", "other.target.requires"}) {
    EXPECT_FALSE(Exists(mUnitFolder + "/" + target + "/" + unitName)) << target;
  }
  EXPECT_TRUE(Exists(mUnitFolder + "/unrelated.d/" + unitName));
  EXPECT_TRUE(Exists(mUnitFolder + "/multi-user.target.wants/other.service"));
  EXPECT_TRUE(Exists(mUnitFolder + "/sockets.target.wants/" + unitName));
  EXPECT_TRUE(Exists(elsewhere.File(unitName)));
  // The running service is not stopped: systemd only reads the units again.
  EXPECT_EQ("daemon-reload\ndaemon-reload\n", Calls());
}

// A start link that cannot be removed keeps the unit where it is: nothing is half uninstalled.
TEST_F(WatchdogServiceInstall, AStartLinkThatCannotBeRemovedKeepsTheUnit) {
  if (geteuid() == 0) GTEST_SKIP() << "root may remove from any folder";
  InstallWatchdogService(Path("/opt/quarrix/QuarrixServerWatchdog"));
  const std::string wants = mUnitFolder + "/multi-user.target.wants";
  ASSERT_EQ(0, mkdir(wants.c_str(), 0755));
  ASSERT_EQ(0, symlink(UnitPath().c_str(), (wants + "/" + kGQXCWatchdogUnitName).c_str()));
  ASSERT_EQ(0, chmod(wants.c_str(), 0555));
  EXPECT_EQ(5, ErrorOf([] { UninstallWatchdogService(); }));
  ASSERT_EQ(0, chmod(wants.c_str(), 0755));
  EXPECT_TRUE(Exists(UnitPath()));
  UninstallWatchdogService();
  EXPECT_FALSE(Exists(wants + "/" + kGQXCWatchdogUnitName));
}

TEST_F(WatchdogServiceInstall, AMissingSystemctlFailsWithItsSystemError) {
  setenv("QX_SYSTEMCTL", mRoot.File("missing").c_str(), 1);
  EXPECT_EQ(2, ErrorOf([] { InstallWatchdogService(Path("/opt/quarrix/QuarrixServerWatchdog")); }));
}

}  // namespace
