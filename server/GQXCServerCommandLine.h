#pragma once

#include "base/container/GTable.h"
#include "base/string/GString.h"

// The command line shared by the server processes: "-h" (usage), the debug switches with "-c"
// (keep the console), and "-w" with the watchdog's port (50700 by default, 1 to 65535). Every
// server program takes "-w", the library processor and manager too: a watchdog serving on
// another port passes it to each process it starts, so that a test's server never talks to the
// watchdog a developer runs on 50700. A process derives from it for its own options and its
// usage header. A wrong option is reported with a usage text and ignored; the process goes on
// with its defaults. The usage waits for a key only when the standard input is a terminal, so a
// process started by the watchdog or a test never blocks on it.
class GQXCServerCommandLine {
 public:
  static constexpr int kDefaultWatchdogPort = 50700;

  // usageHeader: the first line of the usage, the program's name and its switches.
  explicit GQXCServerCommandLine(const GString& usageHeader);
  GQXCServerCommandLine(const GQXCServerCommandLine&) = delete;
  GQXCServerCommandLine& operator=(const GQXCServerCommandLine&) = delete;
  virtual ~GQXCServerCommandLine();

  // The arguments after the program's name.
  void Parse(int argc, const char* const* argv);
  void Parse(const GTable<GString>& arguments);

  // The process resolves backslash escapes in its arguments (the engine does).
  void SetUnescape(bool unescape) { mUnescape = unescape; }
  // Lines of the process's own options, each ending in a line end, inserted into the usage.
  void SetOwnOptionsUsage(const GString& text) { mOwnOptionsUsage = text; }

  int GetWatchdogPort() const { return mWatchdogPort; }
  bool IsConsoleKept() const { return mKeepConsole; }
  bool WasHelpShown() const { return mHelpShown; }
  // Everything printed while parsing.
  const GString& GetOutput() const { return mOutput; }
  GString GetUsage() const;
  // Installs the process's locator client for the watchdog on 127.0.0.1 and the parsed port.
  void InstallServiceLocator() const;

  // The debug switches' usage lines (the debug stream's), each the indent, the text and a line end.
  static GString GetDebugOptionsUsage(const GString& indent);

 protected:
  // A process's own option at arguments[index]: takes it (and its values, advancing index to the
  // last one it used) and answers true; false for an option it does not know.
  virtual bool ParseOwnOption(const GTable<GString>& arguments, int& index);
  // A shared debug switch at arguments[index] ("-c" included), taken like an own option by the
  // process's debug stream.
  virtual bool ParseDebugSwitch(const GTable<GString>& arguments, int& index);
  // Writes to the standard output; the text is also kept for GetOutput.
  virtual void Print(const GString& text);
  // Waits for a key press when the standard input is a terminal.
  virtual void WaitForKey();

  static bool IsOption(const GString& argument);
  // A decimal 32-bit integer and nothing else.
  static bool ParseInt32(const GString& text, int& value);

 private:
  void CleanArguments(GTable<GString>& arguments) const;
  void ShowUsage();
  void ParseWatchdogPort(const GTable<GString>& arguments, int& index);

  GString mUsageHeader;
  GString mOwnOptionsUsage;
  GString mOutput;
  int mWatchdogPort;
  bool mKeepConsole;
  bool mHelpShown;
  bool mUnescape;
};
