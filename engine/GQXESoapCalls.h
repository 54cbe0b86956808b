#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/container/GTable.h"

struct soap;
class GQXCDataExtended;
class GQXCHotFolderStatus;
class GString;
class JobFolderData;

namespace GQXCSoap {
struct GQXCgSoapJobFolderData;
struct GQXCgSoapHotFolderStatus;
}  // namespace GQXCSoap

// The engine's calls to the cleaner that are not a plain notification, the hot-folder updates of
// the monitors, and the wire vectors the senders build.
namespace GQXESoapCalls {
// The language code the engine's localisation uses now ("enUS"), to the cleaner.
bool SendLanguageToCleaner();
// The statuses as one table (also when empty), to the cleaner.
bool SendSetHotFoldersToCleaner(const GTable<GQXCHotFolderStatus>& statuses);
// GQXMU UpdateHotFolders with the definitions (keyed by the ids) on every running monitor. True
// with no monitor; otherwise true when every monitor took it. Each failed call is logged
// (40331000 with 40331200).
bool SendHotFoldersToMonitors(const GTable<GQXCDataExtended>& definitions, const GTable<GString>& ids);
// True for a call result of success; otherwise traces the fault, logs 40331000 with the message
// id and the fault text on one line, and returns false.
bool CheckProxyCall(soap* proxy, int32_t messageID, int result);
// The fault of a failed call on one line: every line break becomes a blank.
GString FaultOnOneLine(soap* proxy);

void ToJobFolderDataVector(const GTable<JobFolderData>& folders, std::vector<GQXCSoap::GQXCgSoapJobFolderData>& out);
void ToHotFolderStatusVector(const GTable<GQXCHotFolderStatus>& statuses,
                             std::vector<GQXCSoap::GQXCgSoapHotFolderStatus>& out);
}  // namespace GQXESoapCalls
