#include "MonitorOnDisplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <fstream>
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
  // The layout findings go to a file of the program's own beside its standard error (or in the
  // temporary folder).
  static int started = 0;
  mLayoutFile = (errorFile.empty() ? std::string("/tmp/qx-monitor-") + std::to_string(getpid()) : errorFile) +
                ".layout-" + std::to_string(++started);
  unlink(mLayoutFile.c_str());
  unlink((mLayoutFile + ".request").c_str());
  setenv("QX_LAYOUT_CHECK", mLayoutFile.c_str(), 1);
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
  unsetenv("QX_LAYOUT_CHECK");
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

std::vector<std::string> MonitorOnDisplay::CheckLayout(int seconds) {
  const long number = ++mLayoutRequests;
  {
    // Written aside and renamed, so that the program never reads half a request.
    const std::string aside = mLayoutFile + ".request-new";
    std::ofstream(aside) << number << "\n";
    std::rename(aside.c_str(), (mLayoutFile + ".request").c_str());
  }
  const std::string prefix = std::to_string(number) + "\t";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end && mProgram->IsRunning()) {
    std::ifstream in(mLayoutFile);
    std::vector<std::string> findings;
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind(prefix, 0) != 0) continue;
      if (line == prefix + "done") return findings;
      findings.push_back(line.substr(prefix.size()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {"no answer to the layout check"};
}

std::string MonitorOnDisplay::ShownTitles() {
  std::string titles;
  for (const std::string& title : PGtkTestScreen::ShownTitles()) titles += "\"" + title + "\" ";
  return titles;
}
