#include "processing/job/GQXLPJobHandler.h"

#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/string/GBuffer.h"
#include "base/thread/GCriticalSection.h"
#include "base/time/GDateTime.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJob.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/records/GQXCRecordFile.h"

namespace {

// Far more entries than one second can bring for one file.
constexpr int kMaxLogNameTries = 10000;

GString ProcessorID() {
  GQXLPInterface* lpInterface = GetLPInterface();
  return lpInterface != nullptr ? lpInterface->GetProcessorID() : GString();
}

// A new empty file for the entry: the name itself, else the name with "_1", "_2" ... The numbering
// is ours, not a pattern search, so that letters of the document's own name are never replaced.
GPathName CreateLogFile(const GPathName& folder, const GString& name) {
  for (int i = 0; i < kMaxLogNameTries; ++i) {
    GString leaf = name;
    if (i > 0) {
      leaf += GString("_");
      leaf += GString(i);
    }
    const GPathName candidate(folder, leaf);
    if (GCreateNewFile(candidate)) return candidate;
  }
  throw GSimpleException(40063);
}

}  // namespace

GQXLPJobHandler::~GQXLPJobHandler() = default;

void GQXLPJobHandler::LockLPJobHandlers() { GetGQXCGlobals().GetProcessLock().Enter(); }

void GQXLPJobHandler::UnlockLPJobHandlers() { GetGQXCGlobals().GetProcessLock().Leave(); }

bool GQXLPJobHandler::AddJob(const GQXLPJob& job) {
  if (mJobLogFolder.IsEmpty()) return true;
  const GString processorID = ProcessorID();
  try {
    const GDateTime now;
    GString name = job.GetFileToProcess().GetBaseName();
    name += GString("-");
    name += processorID;
    name += GString("-");
    name += GString(static_cast<int>(job.GetJobID()));
    name += GString("-");
    name += GString(now.GetHour());
    name += GString("-");
    name += GString(now.GetMinute());
    name += GString("-");
    name += GString(now.GetSecond());
    const GPathName path = CreateLogFile(mJobLogFolder, name);
    GQXCRecordFile file(path);
    file.WriteJobInfo(GBuffer("Job"), job);
    file.WriteVersion();
  } catch (const GException&) {
    GQXCDebugStream::Get() << "Failed to log job (" << job.GetJobID() << ") for processor " << processorID
                           << "with file " << job.GetFileToProcess() << "." << std::endl;
  }
  return true;
}

