#pragma once

// Job records as they arrive from the wire: history entries, progress lines and job states.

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
void SoapToJobData(const GQXCSoap::GQXCgSoapJobData& source, GQXCJobData& target);
void SoapToJobStatus(const GQXCSoap::GQXCgSoapJobStatus& source, GQXCJobStatus& target);
void SoapToJobStatusInfo(const GQXCSoap::GQXCgSoapJobStatusInfo& source, GQXCJobStatusInfo& target);
