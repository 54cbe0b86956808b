#pragma once

#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "server/GQXCServerCommandLine.h"

// The library processor's command line: the shared switches ("-h", the debug switches, "-w" with
// the watchdog's port) and its own: "-a" prints the command line, "-i <id>" the instance id,
// "-j <folder>" logs every received job there, "-s" ends the process on a fatal library error,
// "-v" makes it the validity checker "VC". An argument nothing takes is reported and ignored.
class GQXLPCommandLine : public GQXCServerCommandLine {
 public:
  GQXLPCommandLine();

  // The instance id after "-v" was applied.
  GString GetInstanceID() const;
  const GPathName& GetJobLogFolder() const { return mJobLogFolder; }
  bool GetSuicide() const { return mSuicide; }
  bool IsValidityChecker() const { return mValidityChecker; }
  bool GetPrintArguments() const { return mPrintArguments; }

 protected:
  bool ParseOwnOption(const GTable<GString>& arguments, int& index) override;

 private:
  GString mInstanceID;
  GPathName mJobLogFolder;
  bool mSuicide;
  bool mValidityChecker;
  bool mPrintArguments;
};
