#include "MonitorOnDisplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "gui/gtk/testing/PGtkTestDisplay.h"
#include "gui/gtk/testing/PGtkTestScreen.h"

namespace {
// The titles of the monitor's windows (English: the test's root has no language of its own).
const char* const kWatchdogQuestionTitle = "WatchDog Not Running";
// The main window's title names the view it shows after the program's name.
const char* const kMainWindowTitle = "Quarrix Server - ";
}  // namespace

MonitorOnDisplay::MonitorOnDisplay(const std::vector<std::string>& arguments, const std::string& errorFile) {
  // A server started for the test may have ended the display's server with the test's other
  // children; the monitor gets a live one.
  PGtkTestDisplay::Ensure();
  std::vector<std::string> command{QX_MONITOR_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const char* previous = std::getenv("G_DEBUG");
  const std::string saved = previous != nullptr ? previous : "";
  setenv("G_DEBUG", "fatal-criticals", 1);
  // The child inherits the standard error it is started with.
  int savedError = -1;
  if (!errorFile.empty()) {
    const int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file >= 0) {
      fflush(stderr);
      savedError = dup(STDERR_FILENO);
      dup2(file, STDERR_FILENO);
      close(file);
    }
  }
  mProgram = std::make_unique<ChildProgram>(command);
  if (savedError >= 0) {
    dup2(savedError, STDERR_FILENO);
    close(savedError);
  }
  if (previous != nullptr) {
    setenv("G_DEBUG", saved.c_str(), 1);
  } else {
    unsetenv("G_DEBUG");
  }
}

void MonitorOnDisplay::CloseWatchdogQuestion() {
  const unsigned long question = PGtkTestScreen::FindShown(kWatchdogQuestionTitle);
  if (question != 0) PGtkTestScreen::AskToClose(question);
}

bool MonitorOnDisplay::WaitForLine(const std::string& text, std::string& line, int seconds) {
  // Short reads, so the question is closed while the program waits on it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (mProgram->WaitForLine(text, line, 200)) return true;
    if (!mProgram->IsRunning()) return mProgram->WaitForLine(text, line, 200);
    CloseWatchdogQuestion();
  }
  return false;
}

unsigned long MonitorOnDisplay::WaitForMainWindow(int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end && mProgram->IsRunning()) {
    CloseWatchdogQuestion();
    const unsigned long window = PGtkTestScreen::FindShown(kMainWindowTitle, true);
    if (window != 0) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}

std::string MonitorOnDisplay::ShownTitles() {
  std::string titles;
  for (const std::string& title : PGtkTestScreen::ShownTitles()) titles += "\"" + title + "\" ";
  return titles;
}
