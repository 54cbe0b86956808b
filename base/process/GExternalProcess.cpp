/*
 * Forwards each call to the platform object that the constructor obtains and the destructor
 * deletes, which keeps system types out of the public class. Start adds one check of its own: a
 * relative path raises before the platform object is touched, so a process held from an earlier
 * start stays held.
 */
#include "base/process/GExternalProcess.h"

#include "base/error/GThrowHelpers.h"
#include "base/process/GExternalProcessImp.h"

GExternalProcess::GExternalProcess() : mImp(GExternalProcessImp::Create()) {}

// The null path makes the platform side skip the identity checks, so the start time of 0 is not
// compared.
GExternalProcess::GExternalProcess(int processID) : mImp(GExternalProcessImp::Attach(processID, nullptr, 0)) {}

GExternalProcess::GExternalProcess(int processID, const GPathName& executablePath, uint64_t startTime)
    : mImp(GExternalProcessImp::Attach(processID, &executablePath, startTime)) {}

GExternalProcess::~GExternalProcess() { delete mImp; }

bool GExternalProcess::Start(const GPathName& path, const GTable<GString>& arguments) {
  ThrowIfRelativePath(path);
  return mImp->Start(path, arguments);
}

bool GExternalProcess::IsRunning() { return mImp->IsRunning(); }
int GExternalProcess::GetExitCode() const { return mImp->GetExitCode(); }
bool GExternalProcess::SetPriority(int code) { return mImp->SetPriority(code); }
bool GExternalProcess::Kill() { return mImp->Kill(); }
int GExternalProcess::GetProcessID() const { return mImp->GetProcessID(); }
uint64_t GExternalProcess::GetStartTime() const { return mImp->GetStartTime(); }
