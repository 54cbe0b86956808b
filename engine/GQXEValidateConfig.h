#pragma once

#include <cstdint>

struct soap;
class GQXEHotFolderData;

// Sends the hot folder's processing configuration to the library process manager for
// validation (GQXLPM SendValidateConfig); the answer comes back later through the engine's
// ValidatedConfigurations. True when the call was taken; false, without a message, while the
// library process manager does not run, and false after message 40331000 when the call failed.
bool RequestValidation(GQXEHotFolderData& hotFolder);

// The failure report of a call made for a hot folder: true for error 0; otherwise traces the
// fault, logs 40331000 "%1 failed (%2)" with the call's text and the fault on one line, and
// returns false.
bool WriteFailedEvent(soap* call, int32_t stringID, int error);
