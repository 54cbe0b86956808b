/*
 * Keeps one file per finished job, so that its job record, status and start time can be read back
 * later. Write lays down a header line, a date line and two length-prefixed XML records, and Read
 * takes them apart in that same order. PathOf turns a job ID into the file name and ParseJobID
 * turns it back, which is how List finds the records in the folder. Write and Remove draw on the
 * same list of spare names, so a file given up by one can be filled by the other.
 */
#include "soap/records/GQXCFinishedJobs.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpareFiles.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/stream/GFileInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/job/GQXCJobInfo.h"
#include "common/job/GQXCJobStatus.h"
#include "soap/convert/GQXCJobConverters.h"
#include "soap/convert/GQXCJobInfoConverters.h"
#include "soap/records/GQXCRecordXml.h"

namespace {

// Read compares this whole line, newline included, so a file with another number in it is refused.
const char kHeader[] = "QXFinishedJob 1\n";
const char kPrefix[] = "Job_";
const char kExtension[] = ".qxf";
// A file far larger than a job and its status is not one of ours.
constexpr int64_t kMaxFileBytes = 16 * 1048576;

// "<length>\n<bytes>": the two records stand one after the other, each read by its length.
void AppendPart(std::string& out, const std::string& part) {
  out += std::to_string(part.size());
  out += '\n';
  out += part;
}

// Takes "5\nhello" apart as the length 5 and the part "hello", and moves at from 0 to 7. On
// failure at and part stay as they were.
bool TakePart(const std::string& in, size_t& at, std::string& part) {
  const size_t end = in.find('\n', at);
  // At most 12 digits are accepted, which keeps the conversion below far from overflowing.
  if (end == std::string::npos || end == at || end - at > 12) return false;
  const std::string digits = in.substr(at, end - at);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long length = std::strtoull(digits.c_str(), nullptr, 10);
  // The length is held against the bytes left after the newline, so a cut-off file fails here
  // instead of giving a short part.
  if (length > in.size() - end - 1) return false;
  part = in.substr(end + 1, static_cast<size_t>(length));
  at = end + 1 + static_cast<size_t>(length);
  return true;
}

// A record the engine has taken leaves its file behind under one of these names, for a
// processor's next record to fill: one is written and one taken for every job.
const std::vector<GString>& Spares() {
  static const std::vector<GString> spares = GSpareNames(".qxf", 8);
  return spares;
}

bool ParseJobID(const GString& leaf, int32_t& jobID) {
  const GBuffer bytes = leaf.ToUTF8();
  const std::string name(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  const size_t prefix = sizeof kPrefix - 1;
  const size_t extension = sizeof kExtension - 1;
  // Prefix and extension take 4 characters each, so a name needs at least 9. Testing the size
  // first also keeps the second compare within the name.
  if (name.size() <= prefix + extension || name.compare(0, prefix, kPrefix) != 0 ||
      name.compare(name.size() - extension, extension, kExtension) != 0)
    return false;
  const std::string digits = name.substr(prefix, name.size() - prefix - extension);
  // The largest ID, 2147483647, has ten digits. Ten digits can still exceed it, which the test
  // below catches before the narrowing cast.
  if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
  if (value > 0x7fffffffULL) return false;
  jobID = static_cast<int32_t>(value);
  return true;
}

}  // namespace

GPathName GQXCFinishedJobs::GetFolder() {
  return GPathName(GGetSpecialFolderPath(kQXCFolderServer), GString("Finished Jobs"));
}

GPathName GQXCFinishedJobs::PathOf(int32_t jobID) {
  GString leaf(kPrefix);
  leaf += GString(jobID);
  leaf += GString(kExtension);
  return GPathName(GetFolder(), leaf);
}

void GQXCFinishedJobs::Write(const GQXCJobInfo& job, const GQXCJobStatus& status, const GDateTime& started) {
  GQXCSoap::GQXCgSoapJobInfo jobRecord;
  JobInfoToSoap(job, jobRecord);
  GQXCSoap::GQXCgSoapJobStatus statusRecord;
  JobStatusToSoap(status, statusRecord);
  std::ostringstream jobXml;
  std::ostringstream statusXml;
  // Both records are turned into text before the folder is touched, so a record that cannot be
  // written leaves no file.
  if (GQXCWriteRecordXml(jobRecord, jobXml, false) != 0 || GQXCWriteRecordXml(statusRecord, statusXml, false) != 0)
    throw GSimpleException(GException::kGeneralError);
  GBuffer date;
  started.WritePdfDate(date);
  std::string text(kHeader);
  // An empty date leaves an empty line. Zero bytes at the end are taken off, so that the line
  // holds nothing but the date text.
  text.append(date.Length() == 0 ? "" : date.CStr(), static_cast<size_t>(date.Length()));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  text += '\n';
  AppendPart(text, jobXml.str());
  AppendPart(text, statusXml.str());
  const GPathName folder = GetFolder();
  ThrowIfRelativePath(folder);
  if (!IsExistingFolder(folder)) GCreateFolder(folder);
  // The file is named by the ID in the status, not by anything in the job record.
  const GPathName path = PathOf(status.mJobID);
  try {
    GWriteFileThroughSpare(folder, path.GetLeafName(), GBuffer(text.data(), static_cast<int>(text.size())), Spares(),
                           true);
  } catch (const GException&) {
    // A record whose name could not be synced stands in place all the same, and the engine would
    // take it for one on the disk and keep the job's history row without a sync of its own: it
    // goes, and the row is synced.
    try {
      // A failure to retire the file is swallowed, so that the caller gets the first exception,
      // rethrown below, and not this one.
      GRetireFileToSpare(folder, path.GetLeafName(), Spares());
    } catch (const GException&) {
    }
    throw;
  }
}

bool GQXCFinishedJobs::Read(const GPathName& file, GQXCJobInfo& job, GQXCJobStatus& status, GDateTime& started) {
  std::string text;
  try {
    GFileInputStream in(file);
    // The size is checked before anything is read, so an oversized file is never pulled into
    // memory.
    if (in.GetSize() > kMaxFileBytes) return false;
    GBuffer chunk;
    while (in.Read(chunk, 65536) > 0) text.append(chunk.CStr(), static_cast<size_t>(chunk.Length()));
  } catch (const GException&) {
    return false;
  }
  const size_t header = sizeof kHeader - 1;
  // A text shorter than the header compares as different, so an empty file is refused here too.
  if (text.compare(0, header, kHeader) != 0) return false;
  const size_t line = text.find('\n', header);
  if (line == std::string::npos) return false;
  const std::string dateText = text.substr(header, line - header);
  size_t at = line + 1;
  std::string jobXml;
  std::string statusXml;
  if (!TakePart(text, at, jobXml) || !TakePart(text, at, statusXml)) return false;
  GQXCSoap::GQXCgSoapJobInfo jobRecord;
  GQXCSoap::GQXCgSoapJobStatus statusRecord;
  std::istringstream jobIn(jobXml);
  std::istringstream statusIn(statusXml);
  // Both records have to parse before either output is set; each false result leaves job, status
  // and started untouched.
  if (!GQXCReadRecordXml(jobIn, jobRecord) || !GQXCReadRecordXml(statusIn, statusRecord)) return false;
  SoapToJobInfo(jobRecord, job);
  SoapToJobStatus(statusRecord, status);
  GDateTime date;
  // A date that does not parse is no reason to refuse the record: started keeps the caller's value
  // and the result is still true.
  if (date.ParsePdfDate(GBuffer(dateText.data(), static_cast<int>(dateText.size()))) != 0) started = date;
  return true;
}

void GQXCFinishedJobs::Remove(int32_t jobID) {
  try {
    // A GException is dropped, so the caller is not told when the record could not be removed.
    GRetireFileToSpare(GetFolder(), PathOf(jobID).GetLeafName(), Spares());
  } catch (const GException&) {
  }
}

bool GQXCFinishedJobs::Exists(int32_t jobID) {
  try {
    return GFileExists(PathOf(jobID));
  } catch (const GException&) {
    return false;
  }
}

void GQXCFinishedJobs::List(GTable<GPathName>& files, GTable<int32_t>& jobIDs) {
  try {
    const GPathName folder = GetFolder();
    if (!IsExistingFolder(folder)) return;
    GDirectoryIterator listing;
    listing.Start(folder, GDirectoryIterator::kFiles, 0);
    GPathName file;
    while (listing.Next(file)) {
      int32_t id = 0;
      // Files whose names do not have the job form are passed over.
      if (!ParseJobID(file.GetLeafName(), id)) continue;
      // The two tables grow together, so a file and its ID share an index if both come in with
      // equal counts. They are not emptied first, and an exception keeps what was found until
      // then.
      files.Append(file);
      jobIDs.Append(id);
    }
  } catch (const GException&) {
  }
}
