#pragma once

#include <functional>
#include <string>
#include <vector>

class GPathName;
class GQXMUApplication;
class GString;
template <class T>
class GTable;

// The life of the monitor process from its entry to its exit.
class GQXMUMain {
 public:
  // Counted: the first call starts the base library with the monitor's texts and version record;
  // the call that brings the count back to zero releases the single-instance mutex and stops.
  static void InitializeBasics();
  static void FinalizeBasics();

  // The application's own steps of the start (tools, preferences, language, main window, menus)
  // and the shut-down of every step whose bit is set.
  static void InitializeApplication(GQXMUApplication& application);
  static void FinalizeApplication(GQXMUApplication& application);
};

// The program's entry: arguments as the system gives them; returns 0.
int GQXMUMonitorMain(int argc, char** argv);

// True for the first instance of this user; the first keeps the mutex until FinalizeBasics.
bool CheckSingleInstance();
// "U<login>QXMU41"; false when the login name cannot be read.
bool MakeInstanceMutexName(GString& name);
// Releases the mutex of the first instance.
void ReleaseSingleInstance();

// A command line into words: the list begins with an empty word standing for the program; blanks
// separate words; a word that begins with a double quote runs to the next one, blanks included.
void SplitCommandLine(const GString& commandLine, GTable<GString>& words);
// Walks the words from the second: debug switches are applied, "-w port" sets the watchdog's port
// (50700 without it), every other word that names an existing file (relative to the current
// folder) is added to the files.
void CollectCommandLineFiles(const GTable<GString>& words, GTable<GPathName>& files, bool& freeConsole);

// Shows the main window, runs the quick start, imports the files and runs the event loop.
void RunMainLoop(const GTable<GPathName>& files);
// Checks that the watchdog answers with this version before the callback server starts; asks to
// start a watchdog that does not run.
void CheckWatchdogAtStart();
// Sends the central log's back-up files to the logger; lines that cannot be sent are shown.
void CheckLogBackup();
void InitPdfLibrary();
void InitProfileLibrary();
void FinalizePdfLibrary();

// The version of a watchdog of another version, as far as it tells it (its major version and
// update): "8.5" for the product's "8.5.x", as the about box begins it.
void WatchdogVersionText(int major, int minor, GString& text);
