#pragma once

// What the engine sends to the library processes: a job with its complete processing settings,
// and the rate at which processors report progress. Only the sending direction exists.

class GQXCJobInfo;
class GQXCProgressUpdateInfo;
namespace GQXCSoap {
struct GQXCgSoapJobInfo;
struct GQXCgSoapProgressUpdateInfo;
}  // namespace GQXCSoap

void JobInfoToSoap(const GQXCJobInfo& source, GQXCSoap::GQXCgSoapJobInfo& target);
void ProgressUpdateInfoToSoap(const GQXCProgressUpdateInfo& source, GQXCSoap::GQXCgSoapProgressUpdateInfo& target);
