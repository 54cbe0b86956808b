#pragma once

#include <string>

class GQXCCleanHotFolderData;
class GQXCDataBasic;
class GQXCHotFolderStatus;
class GQXCJobInfo;
class GQXCJobStatusInfo;

// The caller checks of the records that name paths (see soap/frame/GQXCCallerAccess.h): the
// caller of a served operation may make a server use a path only as it could use it itself. On
// false, outPath names the first refused path and outWhy says why.

// The folders of a hot folder's processing data: the output, report and original folders are
// made when missing and written; the profile, action lists, report layout and font folders named
// in full are read.
bool GQXCCallerMayUseProcessFolders(const GQXCDataBasic& data, std::string& outPath, std::string& outWhy);

// A job: its file is read and taken out of its folder, the link and base input locations are
// read, and its processing data is checked as above.
bool GQXCCallerMayUseJob(const GQXCJobInfo& job, std::string& outPath, std::string& outWhy);

// The cleaner's folders: it lists them and deletes files in them.
bool GQXCCallerMayCleanFolders(const GQXCHotFolderStatus& status, std::string& outPath, std::string& outWhy);
bool GQXCCallerMayCleanData(const GQXCCleanHotFolderData& data, std::string& outPath, std::string& outWhy);

// A job's status as a processor reports it: the engine reads, moves, mails and deletes the files
// it names, so each must be readable by the caller and in a folder it may take files out of; the
// folders named as their parents must be writable.
bool GQXCCallerMayUseJobStatus(const GQXCJobStatusInfo& info, std::string& outPath, std::string& outWhy);
