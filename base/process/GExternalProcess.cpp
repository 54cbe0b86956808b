#include "base/process/GExternalProcess.h"

#include "base/error/GThrowHelpers.h"
#include "base/process/GExternalProcessImp.h"

GExternalProcess::GExternalProcess() : mImp(GExternalProcessImp::Create()) {}

GExternalProcess::GExternalProcess(int processID, const GString* executableName)
    : mImp(GExternalProcessImp::Attach(processID, executableName)) {}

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
