#include "server/GQXCWatchdogService.h"

#include <string>
#include <vector>

#include "base/error/PWin32SystemException.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/string/GUTF8String.h"
#include "server/PPosixWatchdogService.h"

const char kGQXCWatchdogServiceName[] = "Corvane Quarrix Server Watchdog";
const char kGQXCWatchdogUnitName[] = "corvane-quarrix-server-watchdog.service";

namespace {

constexpr int kErrorAccessDenied = 5;
constexpr int kErrorInvalidName = 123;
constexpr int kErrorServiceRequestTimeout = 1053;
constexpr int kErrorServiceDoesNotExist = 1060;
constexpr int kErrorInvalidServiceAccount = 1057;

const char kDefaultSystemctl[] = "/usr/bin/systemctl";
constexpr int kStopTimeoutSeconds = 180;

std::string UnitFolder() {
  GPathName root;
  GGetRootFolder(root);
  std::string folder = GUTF8String(root.GetNativePath());
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/etc/systemd/system";
}

// A value in double quotes as systemd reads it back: C escapes inside the quotes and "%%" for
// the specifier sign.
std::string QuoteForUnit(const std::string& value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '%') {
      out += "%%";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A line break in a value would end the unit's line and let the rest be read as settings.
bool HasControlCharacter(const std::string& value) {
  for (unsigned char c : value) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// systemd refuses a program path with a quote or a backslash in it, escaped or not, and takes
// a dollar sign there as it stands (only the arguments have their variables expanded).
bool IsUsableProgramPath(const std::string& program) {
  return !program.empty() && program[0] == '/' && !HasControlCharacter(program) &&
         program.find_first_of("\"\\") == std::string::npos;
}

// A name systemd takes as it stands in User=: no specifier, quote, blank or line break.
bool IsUsableUserName(const std::string& name) {
  if (name.empty() || name[0] == '-' || name[0] == '.') return false;
  for (unsigned char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '.')) {
      return false;
    }
  }
  return true;
}

// The folders the service may write: the server's root (all its machine-wide and per-user
// folders when QX_ROOT names one; else the common application data and the user's settings and
// documents), and the folders under which the hot folders lie, named at installation by
// QX_SERVICE_WRITABLE_FOLDERS (absolute paths, separated by colons). Everything else is read-only
// to it. A missing folder ("-") does not keep the service from starting.
std::vector<std::string> WritableFolders(const std::string& user) {
  std::vector<std::string> folders;
  const std::string root = PPosixGetEnvironment("QX_ROOT");
  if (!root.empty()) {
    folders.push_back(root);
  } else {
    folders.push_back("/var/lib/quarrix");
    const std::string home = PPosixUserHome(user);
    if (!home.empty() && home[0] == '/') {
      folders.push_back(home + "/.config");
      folders.push_back(home + "/Documents");
    }
  }
  const std::string named = PPosixGetEnvironment("QX_SERVICE_WRITABLE_FOLDERS");
  size_t start = 0;
  while (start <= named.size()) {
    size_t end = named.find(':', start);
    if (end == std::string::npos) end = named.size();
    const std::string folder = named.substr(start, end - start);
    if (!folder.empty()) {
      if (folder[0] != '/' || HasControlCharacter(folder)) throw PWin32SystemException(kErrorInvalidName);
      folders.push_back(folder);
    }
    start = end + 1;
  }
  return folders;
}

// What the service may do beyond its files: no devices, kernel settings, modules, kernel log or
// control groups; sockets of the loopback servers, of the mail and web kit (AF_INET), of local
// helpers (AF_UNIX) and of the peer check, which asks the kernel's socket diagnostics over
// netlink who holds a connection; no namespaces, no realtime scheduling, no memory both writable
// and executable, only the system calls of an ordinary service. A server running as a user needs
// no capability. Run as root it keeps the file rights root has over its users' hot folders and
// the right to raise a process's priority (the "AboveNormalPriority" to "RealTimePriority"
// options); nothing else.
void AppendSandbox(std::string& text, const std::string& user) {
  text += "ProtectSystem=strict\n";
  text += "ProtectHome=read-only\n";
  text += "ReadWritePaths=";
  bool first = true;
  for (const std::string& folder : WritableFolders(user)) {
    if (!first) text += " ";
    text += QuoteForUnit("-" + folder);
    first = false;
  }
  text += "\n";
  text += "PrivateDevices=yes\n";
  text += "ProtectKernelTunables=yes\n";
  text += "ProtectKernelModules=yes\n";
  text += "ProtectKernelLogs=yes\n";
  text += "ProtectControlGroups=yes\n";
  text += "ProtectClock=yes\n";
  text += "ProtectHostname=yes\n";
  text += "RestrictAddressFamilies=AF_INET AF_UNIX AF_NETLINK\n";
  text += "RestrictNamespaces=yes\n";
  text += "RestrictRealtime=yes\n";
  text += "RestrictSUIDSGID=yes\n";
  text += "LockPersonality=yes\n";
  text += "MemoryDenyWriteExecute=yes\n";
  text += "SystemCallArchitectures=native\n";
  text += "SystemCallFilter=@system-service\n";
  text += "SystemCallErrorNumber=EPERM\n";
  if (user == "root") {
    text += "CapabilityBoundingSet=CAP_DAC_OVERRIDE CAP_DAC_READ_SEARCH CAP_FOWNER CAP_SYS_NICE\n";
  } else {
    text += "CapabilityBoundingSet=\n";
  }
}

std::string MakeUnitText(const std::string& program, const std::string& user) {
  std::string text;
  text += "[Unit]\n";
  text += "Description=";
  text += kGQXCWatchdogServiceName;
  text += "\n";
  // The service manager restarts the watchdog at once after its first and second failure within
  // a day and leaves it stopped after the third: three starts a day, counting the first.
  text += "StartLimitIntervalSec=86400\n";
  text += "StartLimitBurst=3\n";
  text += "\n[Service]\n";
  text += "Type=simple\n";
  text += "ExecStart=" + QuoteForUnit(program) + "\n";
  text += "Restart=on-failure\n";
  text += "RestartSec=0\n";
  // Exit code 1 is a failure the watchdog reported itself (as a service reports its stop with an
  // error code); only a crash is a failure that restarts it.
  text += "RestartPreventExitStatus=1\n";
  // Signals reach the watchdog alone. A stop makes it quit the server processes in their order;
  // after a crash the servers keep running, and the watchdog that is started again adopts them
  // instead of starting them twice.
  text += "KillMode=process\n";
  // Ample room for the quit sequence, which the watchdog ends within half a minute (it kills what
  // has not quit 15 s after the stop). What still runs after the time-out is adopted at the next
  // start.
  text += "TimeoutStopSec=" + std::to_string(kStopTimeoutSeconds) + "\n";
  // The watchdog and the servers it starts run as the user who installed them, never as root
  // unless root installed them itself; their temporary files stay private to them, and every file
  // they make is their user's alone.
  text += "User=" + user + "\n";
  text += "PrivateTmp=yes\n";
  text += "UMask=0077\n";
  text += "NoNewPrivileges=yes\n";
  AppendSandbox(text, user);
  // A watchdog installed into another root keeps running in that root.
  const std::string root = PPosixGetEnvironment("QX_ROOT");
  if (!root.empty() && !HasControlCharacter(root)) {
    text += "Environment=" + QuoteForUnit("QX_ROOT=" + root) + "\n";
  }
  // Present so that an administrator may enable it; installing never does.
  text += "\n[Install]\n";
  text += "WantedBy=multi-user.target\n";
  return text;
}

std::string Systemctl() {
  const std::string program = PPosixGetEnvironment("QX_SYSTEMCTL");
  return program.empty() ? std::string(kDefaultSystemctl) : program;
}

// systemctl's exit codes follow the LSB: 4 for missing rights, 5 for a unit it does not know.
void RunSystemctl(const std::vector<std::string>& arguments) {
  const int code = PPosixRunAndWait(Systemctl(), arguments);
  if (code == 0) return;
  if (code == 4) throw PWin32SystemException(kErrorAccessDenied);
  if (code == 5) throw PWin32SystemException(kErrorServiceDoesNotExist);
  throw PWin32SystemException(kErrorServiceRequestTimeout);
}

}  // namespace

GPathName GQXCGetWatchdogUnitPath() {
  return GPathName(GString::FromUTF8((UnitFolder() + "/" + kGQXCWatchdogUnitName).c_str()));
}

void InstallWatchdogService(const GPathName& executablePath) {
  const std::string program = GUTF8String(executablePath.GetNativePath());
  if (executablePath.IsRelative() || !IsUsableProgramPath(program)) {
    throw PWin32SystemException(kErrorInvalidName);
  }
  const std::string user = PPosixInstallingUser();
  if (!IsUsableUserName(user)) throw PWin32SystemException(kErrorInvalidServiceAccount);
  PPosixWriteNewUnitFile(UnitFolder(), kGQXCWatchdogUnitName, MakeUnitText(program, user));
  // As with a service whose failure actions could not be set, the unit stays when systemd cannot
  // be told about it; the next start makes systemd read it.
  RunSystemctl({"daemon-reload"});
}

void UninstallWatchdogService() {
  const std::string folder = UnitFolder();
  if (!PPosixUnitFileExists(folder, kGQXCWatchdogUnitName)) throw PWin32SystemException(kErrorServiceDoesNotExist);
  // A unit an administrator enabled would leave its start links behind, pointing at nothing. They
  // go first: when one cannot be removed, the unit stays installed rather than half removed.
  PPosixRemoveUnitLinks(folder, kGQXCWatchdogUnitName);
  PPosixRemoveUnitFile(folder, kGQXCWatchdogUnitName);
  RunSystemctl({"daemon-reload"});
}

void StartWatchdogService(int, const char* const*) {
  if (!PPosixUnitFileExists(UnitFolder(), kGQXCWatchdogUnitName)) {
    throw PWin32SystemException(kErrorServiceDoesNotExist);
  }
  RunSystemctl({"start", kGQXCWatchdogUnitName});
}
