#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/ChildProgram.h"

// The real monitor program on the test display, as a user starts it: any GTK critical ends it
// with a trap (so a clean end shows none was raised), and the watchdog question of its start,
// which the user would answer, is closed as a window manager's close button would close it.
class MonitorOnDisplay {
 public:
  // Starts the program with the arguments after its name; with a file, its standard error goes
  // there (so that a test can read what GTK said).
  explicit MonitorOnDisplay(const std::vector<std::string>& arguments, const std::string& errorFile = std::string());

  // Has the program check the layout of every window it shows now (see PGtkLayoutCheck) and
  // answers its findings, one line each; "no answer" when the program did not answer in time.
  std::vector<std::string> CheckLayout(int seconds = 30);

  // Reads the program's output until the line; on the way closes the watchdog question when it
  // shows.
  bool WaitForLine(const std::string& text, std::string& line, int seconds = 60);
  // The X id of the main window once it shows; 0 when it did not.
  unsigned long WaitForMainWindow(int seconds = 60);
  ChildProgram& Program() { return *mProgram; }

  // The titles the display shows, for a failure's message.
  static std::string ShownTitles();

 private:
  void CloseWatchdogQuestion();
  std::unique_ptr<ChildProgram> mProgram;
  // Where the program writes its layout findings; the requests go beside it.
  std::string mLayoutFile;
  long mLayoutRequests = 0;
};
