#pragma once

// The user-interface back end the monitor runs on. The choice is made here and nowhere else: the
// entry installs the back end before the application exists and removes it at the very end.
void InstallMonitorBackEnd();
void UninstallMonitorBackEnd();
