/*
 * Turns the argument list into flags and values that the processor's main reads back through
 * getters. The constructor hands the base class the usage line and the help text for the switches
 * of this class. ParseOwnOption looks at the argument at the given index and moves the index on
 * when it also consumes a value.
 */
#include "libprocessor/GQXLPCommandLine.h"

#include "base/container/GTable.h"

GQXLPCommandLine::GQXLPCommandLine()
    : GQXCServerCommandLine(GString("QuarrixServerLibProcessor [-h] [-a] [-i ID] [-j folderpath] [-s] [-v] [-w port]")),
      mSuicide(false),
      mValidityChecker(false),
      mPrintArguments(false) {
  SetOwnOptionsUsage(GString("\ta - Arguments : Print the command line starting this processor.\n"
                             "\ti ID: ID of this process. Not needed for validity checker.\n"
                             "\tj folderpath: Log received jobs in the given folder.\n"
                             "\ts : Suicide when a fatal error is encountered.\n"
                             "\tv - Use the Processor as a ValidityChecker.\n"));
}

// The choice is made here and not while parsing, so the order of the switches is irrelevant: "-i 7
// -v" and "-v -i 7" both give "VC".
GString GQXLPCommandLine::GetInstanceID() const { return mValidityChecker ? GString("VC") : mInstanceID; }

bool GQXLPCommandLine::ParseOwnOption(const GTable<GString>& arguments, int& index) {
  const GString& argument = arguments[index];
  // A value switch in last place has no value; it then falls through to the report below instead
  // of reading past the end of the table.
  const bool hasValue = index + 1 < arguments.Count();
  if (argument == GString("-a")) {
    mPrintArguments = true;
  } else if (argument == GString("-i") && hasValue) {
    mInstanceID = arguments[++index];
  } else if (argument == GString("-j") && hasValue) {
    mJobLogFolder = GPathName(arguments[++index]);
  } else if (argument == GString("-s")) {
    mSuicide = true;
  } else if (argument == GString("-v")) {
    mValidityChecker = true;
  } else {
    GString ignored("GQXLPMain: An invalid part has been ignored: ");
    ignored += argument;
    ignored += GString("\n");
    Print(ignored);
  }
  return true;
}
