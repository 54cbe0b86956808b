#pragma once

// What the engine sends to the library processes: a job with its complete processing settings,
// and the rate at which processors report progress.

class GQXCJobInfo;
class GQXCProgressUpdateInfo;
namespace GQXCSoap {
struct GQXCgSoapJobInfo;
struct GQXCgSoapProgressUpdateInfo;
}  // namespace GQXCSoap

void JobInfoToSoap(const GQXCJobInfo& source, GQXCSoap::GQXCgSoapJobInfo& target);
// mOptimizedSave is not read: the job's optimisation comes with its processing settings, from
// which the sender derived the flag.
void SoapToJobInfo(const GQXCSoap::GQXCgSoapJobInfo& source, GQXCJobInfo& target);

void ProgressUpdateInfoToSoap(const GQXCProgressUpdateInfo& source, GQXCSoap::GQXCgSoapProgressUpdateInfo& target);
void SoapToProgressUpdateInfo(const GQXCSoap::GQXCgSoapProgressUpdateInfo& source, GQXCProgressUpdateInfo& target);
