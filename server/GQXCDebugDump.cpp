/*
 * Runs a process's support dump as one fixed sequence whose variable parts are virtual hooks.
 * Dump() guards DumpFiles(), which switches the debug logging, builds the status block in memory,
 * appends it in one call and then writes the remaining files. A subclass supplies its text and
 * files through WriteStatus() and WriteExtraFiles(); the versions here write nothing.
 */
#include "server/GQXCDebugDump.h"

#include <ctime>
#include <exception>

#include "base/error/GException.h"
#include "server/GQXCDumpFile.h"
#include "server/GQXCDumpStream.h"
#include "server/GQXCSupportInfo.h"

const char kGQXCDumpRule[] = "-----------------------------------------------------------------------------";

// Zero-padded local time on a 24-hour clock; localtime_r fills the local struct instead of a
// shared static one.
GString GQXCDumpTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return GString(text);
}

GQXCDebugDump::GQXCDebugDump(const char* component, const char* dumper) : mComponent(component), mDumper(dumper) {}

GQXCDebugDump::~GQXCDebugDump() = default;

GString GQXCDebugDump::GetStatusFileName() const {
  GString name(mComponent);
  name += GString("StatusInfo.log");
  return name;
}

GString GQXCDebugDump::GetDebugFileName() const {
  GString name(mComponent);
  name += GString("DebugInfo.log");
  return name;
}

void GQXCDebugDump::WriteStatus(GQXCDumpStream&) {}

void GQXCDebugDump::WriteExtraFiles(const GString&) {}

GString GQXCDebugDump::GetTimeText() const { return GQXCDumpTimeText(); }

bool GQXCDebugDump::WritesSupportInfoLog() const { return true; }

// An exception ends the dump at the step that raised it; what earlier steps did, such as switching
// the logging, stays done.
void GQXCDebugDump::Dump(const GString& folder, int triState) {
  try {
    DumpFiles(folder, triState);
  } catch (const GException&) {
  } catch (const std::exception&) {
  }
}

void GQXCDebugDump::DumpFiles(const GString& folder, int triState) {
  // Nothing is written, and debug logging is left alone, unless the folder is one a dump may go to.
  if (!GQXCDumpFile::IsUsableFolder(folder)) return;
  const GBuffer debugName = GetDebugFileName().ToUTF8();
  GQXCSetDebugFileLogging(triState, GQXCDumpFile::Join(folder, debugName.CStr()));

  GQXCDumpStream out;
  out << kGQXCDumpRule << "\n" << mDumper << "DumpDebugInfo - " << GetTimeText() << "\n" << kGQXCDumpRule << "\n";
  WriteStatus(out);
  GQXCWriteSupportInfoHeader(out);
  out << "\n";
  const GBuffer statusName = GetStatusFileName().ToUTF8();
  // The result is ignored, so a failed append does not stop the files below.
  GQXCDumpFile::Append(folder, statusName.CStr(), out.GetText());

  if (WritesSupportInfoLog()) GQXCWriteSupportInfoLog(folder);
  WriteExtraFiles(folder);
}
