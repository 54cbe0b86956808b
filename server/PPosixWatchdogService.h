#pragma once

#include <string>
#include <vector>

// The system calls behind GQXCWatchdogService. Failures raise PWin32SystemException with the
// Windows number of the errno value unless a line says otherwise.

// Writes a new file with the text into the folder: a temporary file in the same folder, synced
// and then renamed to the name only when nothing of that name exists, so that a crash leaves no
// half-written unit and an existing one stays untouched (1073 then).
void PPosixWriteNewUnitFile(const std::string& folder, const std::string& name, const std::string& text);
// Removes the file (a link itself, never its target); 1060 when there is none.
void PPosixRemoveUnitFile(const std::string& folder, const std::string& name);
bool PPosixUnitFileExists(const std::string& folder, const std::string& name);
// Removes the links of that name in the folder's ".wants", ".requires" and ".upholds" folders,
// which enabling the unit made; entries that are not links are left alone.
void PPosixRemoveUnitLinks(const std::string& folder, const std::string& name);
// Runs the program with the arguments and waits for it; the exit code, or -1 when it did not
// exit normally.
int PPosixRunAndWait(const std::string& program, const std::vector<std::string>& arguments);
// The value of an environment variable, empty when unset.
std::string PPosixGetEnvironment(const char* name);
// The account of the user who installs the service: the process's own user, and under sudo the
// user behind it (SUDO_UID and SUDO_USER must name the same account of the user database); root
// only when root installs without sudo. Empty when the sudo variables name no such account.
std::string PPosixInstallingUser();
// The home folder of the account as the user database gives it; empty when there is none.
std::string PPosixUserHome(const std::string& user);
