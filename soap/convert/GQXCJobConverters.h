#pragma once

// Job records between the wire and the data classes: history entries, progress lines and job
// states.

class GQXCJobData;
class GQXCJobStatus;
class GQXCJobStatusInfo;
class GQXCLogHistory;
namespace GQXCSoap {
struct GQXCgSoapJobData;
struct GQXCgSoapJobStatus;
struct GQXCgSoapJobStatusInfo;
struct GQXCgSoapLogHistory;
}  // namespace GQXCSoap

void SoapToLogHistory(const GQXCSoap::GQXCgSoapLogHistory& source, GQXCLogHistory& target);
void LogHistoryToSoap(const GQXCLogHistory& source, GQXCSoap::GQXCgSoapLogHistory& target);

void SoapToJobData(const GQXCSoap::GQXCgSoapJobData& source, GQXCJobData& target);
void JobDataToSoap(const GQXCJobData& source, GQXCSoap::GQXCgSoapJobData& target);

void SoapToJobStatus(const GQXCSoap::GQXCgSoapJobStatus& source, GQXCJobStatus& target);
// The status and the progress step go out as they stand (the receiver maps what it does not
// know); the preflight state moves from -1..5 to the wire's 0..6.
void JobStatusToSoap(const GQXCJobStatus& source, GQXCSoap::GQXCgSoapJobStatus& target);

void SoapToJobStatusInfo(const GQXCSoap::GQXCgSoapJobStatusInfo& source, GQXCJobStatusInfo& target);
void JobStatusInfoToSoap(const GQXCJobStatusInfo& source, GQXCSoap::GQXCgSoapJobStatusInfo& target);
