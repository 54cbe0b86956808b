#pragma once

#include <string>

class GBuffer;
class GQXCOutbox;

// The engine program's calls into other processes (notifications, the job manager's calls to the
// progress views) go through one outbox, so that the main loop, which holds the process lock,
// never waits for a peer; how a call went comes back to the main thread as a queued request.
// Without the outbox (the program did not turn it on) the calls are made where they are asked
// for, at once.
GQXCOutbox* GetEngineOutbox();
// On makes the outbox; off ends it (the end waits at most the outbox's grace for calls under way).
void SetEngineOutbox(bool on);
// The outbox's peer of a monitor's callback service, shared by every call to that monitor, and
// of a service with the empty instance id.
std::string GQXEMonitorPeer(const GBuffer& instanceID);
std::string GQXEServicePeer(const char* service);
