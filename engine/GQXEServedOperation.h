#pragma once

#include <exception>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/error/GException.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCOwnedPtr.h"
#include "soap/frame/GQXCServedOperation.h"

class FileUpdateData;
class GQXCDataExtended;
class GQXCPreferences;
class GQXCMethodRequest;
template <class T>
class GTable;

// What the engine's served operations share: they run on a connection thread, touch nothing of
// the engine's state, queue their work for the main thread and never let an exception out.

// Queues the request on the engine's activation queue; without a queue it is dropped.
void GQXEEnqueue(GQXCMethodRequest* request);
void GQXEEnqueue(GQXCOwnedPtr request);
// The work behind a trace line, queued as one.
void GQXEEnqueueTraced(const char* trace, GQXCMethodRequest* work);
// Whether the caller may use every folder the definition names as the engine will use it: take
// files out of the input folder, make and write the output, report and original folders (and
// the base folder). On false, outPath and outWhy name the first refused folder and why.
bool GQXECallerMayUseFolders(const GQXCDataExtended& definition, std::string& outPath, std::string& outWhy);
// Whether the caller may use the folders the preferences change: the temporary processing,
// quarantine and log folders are made and written, the font folders read. A folder the
// preferences keep as it is passes, so that a caller may change other settings.
bool GQXECallerMayUsePreferenceFolders(const GQXCPreferences& preferences, std::string& outPath, std::string& outWhy);
// Whether a caller whose rights are judged may report the files of the updates: every file must
// lie below the input folder of the hot folder its record names, with no link on the way below it,
// and the caller must be able to read each new file and take it out of its folder itself. Records
// of unknown hot folders pass: the engine drops them. The server's own callers always pass. On
// false, outPath and outWhy name the first refused file and why.
bool GQXECallerMayReportFiles(const GTable<FileUpdateData>& updates, std::string& outPath, std::string& outWhy);
// Empties the table, then appends the engine's form of each wire record, in order.
void ConvertFileUpdates(const std::vector<GQXCSoap::GQXCgSoapFileUpdates>& source, GTable<FileUpdateData>& target);
