#pragma once

class GPathName;

// The watchdog's service registration, shared by the watchdog's command words and the monitor,
// which installs the service itself. The service is a systemd unit: installing writes the unit
// (started on request only, never enabled), removing deletes it together with the start links of
// an administrator who enabled it, starting asks systemctl. A unit that is running when it is
// removed keeps running; systemd forgets it once it stops.
//
// The unit folder is "etc/systemd/system" under the special folders' root (QX_ROOT), and the
// systemctl program may be named by QX_SYSTEMCTL, so that tests need neither root nor systemd.
// systemctl runs from an argument vector, never through a shell.
//
// Failures raise PWin32SystemException with the service manager's error number: 1073 when the
// service exists already, 1060 when it does not exist, 5 without the rights, 123 for a program
// path a unit cannot name, 1057 when the installing user's account cannot be told (sudo's
// variables that name no real account), 1053 when systemctl reports any other failure.
//
// The service runs as the user who installs it (the user behind sudo), as root only when root
// installs it directly, with a private /tmp, umask 0077 and no way to gain privileges. Only the
// watchdog itself is signalled: the server processes it started outlive a crash of it, so that
// the watchdog restarted after a failure adopts them.

// "Corvane Quarrix Server Watchdog": the service's name and its display name.
extern const char kGQXCWatchdogServiceName[];
// The unit's file name.
extern const char kGQXCWatchdogUnitName[];

// The program path must be absolute, without a quote, a backslash or a control character, which
// a unit cannot name; the unit names it in double quotes.
void InstallWatchdogService(const GPathName& executablePath);
void UninstallWatchdogService();
// A unit's command line is fixed when it is written, so the start arguments cannot reach the
// service; the watchdog would only ignore them.
void StartWatchdogService(int argumentCount, const char* const* arguments);

// Where the unit lies.
GPathName GQXCGetWatchdogUnitPath();
