#pragma once

#include <cstdint>

class GQXCPreferences;
class GString;

// The engine's process-wide settings that its requests and senders read when they run: the
// global preferences (null until start-up installs them) and the settings-lock password that
// the monitors enforce. Both are read and changed on the main thread or under the process lock.

// The installed preferences, or null.
GQXCPreferences* GetPreferences();
// Takes ownership and deletes the previous preferences; null uninstalls them.
void SetPreferences(GQXCPreferences* preferences);

// The engine preferences' password while they are installed.
const GString& GetLockPassword();
void SetLockPassword(const GString& password);

// The id of the next job handed out, never given before by this server, in this run or an earlier
// one (the first job of a new server gets 1): ids are reserved in blocks in the server's data folder.
int32_t TakeNextJobID();
// Forgets the ids of this run; the next id continues after the last reserved block (tests).
void ResetJobIDCounter();
