#pragma once

#include <string>

class GPathName;
class GQXCCleanHotFolderData;
class GQXCColorManagementSettings;
class GQXCDataBasic;
class GQXCHotFolderStatus;
class GQXCJobInfo;
class GQXCJobStatusInfo;
class GQXCSetting;

// The caller checks of the records that name paths (see soap/frame/GQXCCallerAccess.h): the
// caller of a served operation may make a server use a path only as it could use it itself. On
// false, outPath names the first refused path and outWhy says why.

// The folders of a hot folder's processing data: the output, report and original folders are
// made when missing and written; the profile, action lists, report layout, font folders and colour
// profiles named in full are read. Named otherwise (a name, or a folder variable such as
// "%CorvaneResourceFolder%" and what follows it), they are resolved in the server's own folders
// and may not climb out of them with "..".
bool GQXCCallerMayUseProcessFolders(const GQXCDataBasic& data, std::string& outPath, std::string& outWhy);

// The colour profiles of colour management settings are read; with kept, a profile that stays
// what it is there passes unchecked.
bool GQXCCallerMayReadColorProfiles(const GQXCColorManagementSettings& settings,
                                    const GQXCColorManagementSettings* kept, std::string& outPath,
                                    std::string& outWhy);

// A file the server takes out of its folder (reads and moves away): the caller must be able to
// read it and to take it out of its folder itself.
bool GQXCCallerMayTakeFile(const GPathName& file, std::string& outPath, std::string& outWhy);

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

// A setting sent to the processors: the temporary folder is made when missing and written, as
// the preferences' temporary folder is.
bool GQXCCallerMayUseSetting(const GQXCSetting& setting, std::string& outPath, std::string& outWhy);
