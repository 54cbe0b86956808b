/*
 * Builds a text picture of the processor and hands it to the shared dump class. GQXLPDumpDebugInfo
 * makes a ProcessorDump named after the instance and calls Dump on it; WriteStatus supplies the
 * status text, first the interface's state and then the job handler's. The name and the state each
 * look up the global interface for themselves and cope with its absence.
 */
#include "libprocessor/GQXLPDumpDebugInfo.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/string/GString.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/job/GQXLPJobHandler.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpStream.h"

namespace {

const char* Flag(bool value) { return value ? "true" : "false"; }
const char* Handle(CQL_Handle handle) { return handle != 0 ? "not nil" : "nil"; }

class ProcessorDump : public GQXCDebugDump {
 public:
  // The UTF-8 buffer is a temporary that lives until the base constructor returns, so the pointer
  // is valid during that call only.
  explicit ProcessorDump(const GString& component)
      : GQXCDebugDump(reinterpret_cast<const char*>(component.ToUTF8().CStr()), "GQXLP") {}

 protected:
  void WriteStatus(GQXCDumpStream& out) override {
    out << GQXLPDumpInterfaceState();
    // Without a job handler the block simply ends after the interface's state.
    if (GQXLPJobHandler* handler = GetLPJobHandler()) {
      GString text;
      handler->Dump(text);
      out << kGQXCDumpRule << "\n" << text;
    }
  }
};

GString ComponentName() {
  GString id;
  if (GQXLPInterface* lpInterface = GetLPInterface()) id = lpInterface->GetProcessorID();
  // With no interface or an empty id, a number of at least 100 stands in: a rand() of 5 gives
  // "QXLibProcessor105". The seed is the time in whole seconds, so two calls within the same
  // second produce the same name.
  if (id.IsEmpty()) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    id = GString(static_cast<long long>(100 + std::rand() % 1000000000));
  }
  GString name("QXLibProcessor");
  name += id;
  return name;
}

}  // namespace

GString GQXLPDumpInterfaceState() {
  GQXCDumpStream out;
  out << "\nGQXLPInterface\n--------------\n";
  GQXLPInterface* lp = GetLPInterface();
  // A 64-bit address printed as "0x" and 16 digits needs 19 bytes with its terminator, and
  // snprintf cuts the text rather than write past the array.
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(lp));
  out << "Address = " << address << "\n";
  // A null interface still leaves its heading and address line in the dump; everything below
  // dereferences it.
  if (lp == nullptr) return out.GetText();
  out << "mProcessorID = " << lp->GetProcessorID() << "\n";
  out << "mInitialiseError = " << static_cast<int>(lp->GetInitialiseError()) << "\n";
  out << "mResourcePath = " << lp->GetResourcePath().GetInternalString() << "\n";
  out << "mTempPath = " << lp->GetTempPath().GetInternalString() << "\n";
  out << "mIPWorksFolderPath = " << lp->GetIPWorksFolderPath().GetInternalString() << "\n";
  out << "mConfiguration is " << Handle(lp->GetConfiguration()) << "\n";
  out << "mSuicide = " << Flag(lp->GetSuicide()) << "\n";
  out << "mDocument is " << Handle(lp->GetDocument()) << "\n";
  out << "mReport is " << Handle(lp->GetReport()) << "\n";
  out << "mJobID = " << static_cast<int>(lp->GetJobID()) << "\n";
  out << " - - - - - - - - - - - - - - - mJobCurrentJob - - - - - - - - - - - - - - - \n";
  const GQXLPJob& job = lp->GetCurrentJob();
  out << "Job ID = " << static_cast<int>(job.GetJobID()) << "\n";
  out << "Hot folder = " << job.GetHotFolderName() << "\n";
  out << "File to process = " << job.GetFileToProcess().GetInternalString() << "\n";
  out << "PDF profile = " << job.GetPdfProfile().GetInternalString() << "\n";
  out << " - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - \n";
  return out.GetText();
}

void GQXLPDumpDebugInfo(const GString& logFolder, int fileLogging) {
  try {
    // The name is built inside the try as well, so a failure there is swallowed just like one in
    // Dump.
    ProcessorDump dump(ComponentName());
    dump.Dump(logFolder, fileLogging);
  } catch (...) {
    // A dump is help for the support staff; it never disturbs the processor.
  }
}
