#pragma once

// The process facts that the inter-process messaging needs.
int GIPCCurrentProcessId();
// False once the process has ended (a process of another user still counts as running).
bool GIPCProcessIsRunning(int processId);
