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

// The id of the next job handed out: 1 for the first job of a run, never reused within a run.
int32_t TakeNextJobID();
// Starts the count at 1 again (a new engine run; tests).
void ResetJobIDCounter();
