#pragma once

// The records that tell the folder input monitor and the cleaner about folders: job folders to
// watch, the files that came and went in them, the cleaner's view of a hot folder and the output
// files of a finished job. Paths travel as their internal (native) text, in UTF-8.

class FileUpdateData;
class GQXCCleanHotFolderData;
class GQXCHotFolderStatus;
class JobFolderData;
namespace GQXCSoap {
struct GQXCgSoapCleanHotFolderData;
struct GQXCgSoapFileUpdates;
struct GQXCgSoapHotFolderStatus;
struct GQXCgSoapJobFolderData;
}  // namespace GQXCSoap

// However many paths the wire list holds, the status keeps one per folder type 0 to 20: missing
// ones are empty and more are dropped, so a reader of any folder type stays inside the table.
void SoapToHotFolderStatus(const GQXCSoap::GQXCgSoapHotFolderStatus& source, GQXCHotFolderStatus& target);
void HotFolderStatusToSoap(const GQXCHotFolderStatus& source, GQXCSoap::GQXCgSoapHotFolderStatus& target);

void SoapToCleanHotFolderData(const GQXCSoap::GQXCgSoapCleanHotFolderData& source, GQXCCleanHotFolderData& target);
void CleanHotFolderDataToSoap(const GQXCCleanHotFolderData& source, GQXCSoap::GQXCgSoapCleanHotFolderData& target);

// A sub-folder handling outside 0 to 2 arrives as 0 (the input folder alone).
void SoapToJobFolderData(const GQXCSoap::GQXCgSoapJobFolderData& source, JobFolderData& target);
void JobFolderDataToSoap(const JobFolderData& source, GQXCSoap::GQXCgSoapJobFolderData& target);

void SoapToFileUpdateData(const GQXCSoap::GQXCgSoapFileUpdates& source, FileUpdateData& target);
void FileUpdateDataToSoap(const FileUpdateData& source, GQXCSoap::GQXCgSoapFileUpdates& target);
