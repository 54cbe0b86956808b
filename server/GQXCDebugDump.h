#pragma once

#include "base/string/GString.h"

class GQXCDumpStream;

// DumpDebugInfo of a server process: switches the component's debug file on or off, appends a
// status block to "<Component>StatusInfo.log" and rewrites "SupportInfo.log" in the folder the
// caller named, then writes the process's extra files. A dump never raises: what cannot be
// written is left out. Runs on the main thread or under the process lock (the debug stream has
// no lock of its own).
class GQXCDebugDump {
 public:
  // Tri-state of DumpDebugInfo, as on the wire.
  enum { eOff = 0, eLatent = 1, eOn = 2 };

  // component: "Engine" gives "EngineStatusInfo.log" and "EngineDebugInfo.log"; dumper: the
  // dumping class's name that heads each status block ("GQXE" gives "GQXEDumpDebugInfo - ").
  GQXCDebugDump(const char* component, const char* dumper);
  GQXCDebugDump(const GQXCDebugDump&) = delete;
  GQXCDebugDump& operator=(const GQXCDebugDump&) = delete;
  virtual ~GQXCDebugDump();

  void Dump(const GString& folder, int triState);

  GString GetStatusFileName() const;
  GString GetDebugFileName() const;

 protected:
  // The process's own status text.
  virtual void WriteStatus(GQXCDumpStream& out);
  // Files of the process beyond the shared ones (the engine's library information).
  virtual void WriteExtraFiles(const GString& folder);
  // The date and time that heads a status block (GQXCDumpTimeText unless the process's dump
  // prints another form).
  virtual GString GetTimeText() const;
  // Whether the dump rewrites "SupportInfo.log"; not every process's dump does.
  virtual bool WritesSupportInfoLog() const;

 private:
  void DumpFiles(const GString& folder, int triState);

  GString mComponent;
  GString mDumper;
};

// The line of 77 hyphens that frames every block of the dumps.
extern const char kGQXCDumpRule[];
// The current local date and time as the dumps print it.
GString GQXCDumpTimeText();
