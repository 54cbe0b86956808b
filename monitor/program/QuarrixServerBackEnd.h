#pragma once

// The user-interface back end the monitor runs on. The choice is made here and nowhere else: the
// entry installs the back end before the application exists and removes it at the very end.
// False, with the reason on the standard error, when the desktop cannot be reached.
bool InstallMonitorBackEnd();
void UninstallMonitorBackEnd();
