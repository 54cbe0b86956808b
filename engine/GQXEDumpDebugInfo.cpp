/*
 * Writes the engine's part of a debug dump: the state of the hot folders and the identity of the
 * PDF library. GQXEDumpDebugInfo makes a dump object for one run, and its overrides supply the
 * engine's content to the shared dump class. The hot folder text comes from a free function that
 * takes the collection as an argument, so it can also be used without a full dump.
 */
#include "engine/GQXEDumpDebugInfo.h"

#include "base/string/GString.h"
#include "engine/GQXEHotFolderData.h"
#include "engine/GQXEHotFolders.h"
#include "processing/library/PdfLibInformation.h"
#include "server/GQXCDebugDump.h"
#include "server/GQXCDumpFile.h"
#include "server/GQXCDumpPrinters.h"
#include "server/GQXCDumpStream.h"

void WriteHotFoldersDump(GQXCDumpStream& out, const GQXEHotFolders* hotFolders) {
  out << "\nGQXEHotFolders\n--------------\n";
  GQXCDumpPrinters::WriteAddress(out, hotFolders) << "\n";
  // Tested after the address is written, so a missing collection still leaves a trace.
  if (hotFolders == nullptr) return;
  int high = 0;
  int normal = 0;
  int low = 0;
  hotFolders->GetPriorityCounts(high, normal, low);
  out << "mFlush = " << hotFolders->IsFlushDue() << "\n";
  out << "mNumLowPriority = " << low << "\n";
  out << "mNumNormalPriority = " << normal << "\n";
  out << "mNumHighPriority = " << high << "\n";
  out << "mHotFolders = ";
  for (const GString& id : hotFolders->GetSortedTable()) {
    const GQXEHotFolderData* hotFolder = hotFolders->Find(id);
    // An ID without a hot folder is skipped here but still appears under mSortedTable below, so
    // comparing the two lists shows the mismatch.
    if (hotFolder == nullptr) continue;
    out << "\n\t" << id << " - ";
    hotFolder->WriteHotFolderState(out);
  }
  out << "\n";
  out << "mSortedTable = ";
  for (const GString& id : hotFolders->GetSortedTable()) out << "\n\t" << id;
  out << "\n";
}

namespace {

class GQXEDump : public GQXCDebugDump {
 public:
  GQXEDump() : GQXCDebugDump("Engine", "GQXE") {}

 protected:
  void WriteStatus(GQXCDumpStream& out) override { WriteHotFoldersDump(out, GetHotFolders()); }
  void WriteExtraFiles(const GString& folder) override {
    PdfLibLibraryInfo info;
    PdfLibGetLibraryInfo(info);
    GQXCDumpStream out;
    out << kGQXCDumpRule << "\nQuarrixLibraryInfo - " << GetTimeText() << "\n" << kGQXCDumpRule << "\n";
    // The casts make the fields print as numbers, whatever integer type they have.
    out << "Major Version: " << static_cast<int>(info.mMajorVersion) << "\n";
    out << "Minor Version: " << static_cast<int>(info.mMinorVersion) << "\n";
    out << "Build Type: " << static_cast<int>(info.mBuildType) << "\n";
    out << "Release Number: " << static_cast<int>(info.mReleaseNumber) << "\n";
    out << "Build Number: " << static_cast<int>(info.mBuildNumber) << "\n";
    // Printed from the third field down to the first: values 1, 2 and 3 in mLimit1 to mLimit3 give
    // "3/2/1".
    out << "Limit: " << static_cast<int>(info.mLimit3) << "/" << static_cast<int>(info.mLimit2) << "/"
        << static_cast<int>(info.mLimit1) << "\n";
    out << "Application Name: " << info.mApplicationName << "\n";
    out << "Cryptic Name: " << info.mCrypticName << "\n";
    out << "Product Code: " << info.mProductCode << "\n";
    GQXCDumpFile::Append(folder, "QuarrixLibraryInfo.log", out.GetText());
  }
};

}  // namespace

void GQXEDumpDebugInfo(const GString& folder, int triState) {
  GQXEDump dump;
  dump.Dump(folder, triState);
}
