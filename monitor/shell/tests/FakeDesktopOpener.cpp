/*
 * Puts a shell script named xdg-open first on PATH. The script appends its first argument to
 * opened.log, and Opened polls that log because the script runs in another process.
 */
#include "FakeDesktopOpener.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

FakeDesktopOpener::FakeDesktopOpener(const std::string& folder) : mFolder(folder) {
  std::filesystem::create_directories(mFolder + "/bin");
  const std::string opener = mFolder + "/bin/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << mFolder << "/opened.log'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  mOldPath = path != nullptr ? path : "";
  setenv("PATH", (mFolder + "/bin:" + mOldPath).c_str(), 1);
}

FakeDesktopOpener::~FakeDesktopOpener() { setenv("PATH", mOldPath.c_str(), 1); }

void FakeDesktopOpener::Remove() const {
  // Only the test's own folder stays on the search path, so that no opener of the machine runs.
  std::filesystem::remove(mFolder + "/bin/xdg-open");
  setenv("PATH", (mFolder + "/bin").c_str(), 1);
}

std::string FakeDesktopOpener::Opened(size_t lines) const {
  std::string content;
  // 100 attempts with pauses of 50 ms wait about five seconds at most. With lines at 0 the first
  // attempt returns at once, whatever the log holds.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ifstream in(mFolder + "/opened.log");
    std::stringstream text;
    text << in.rdbuf();
    content = text.str();
    size_t count = 0;
    // The script ends each entry with a newline, so an entry still being written is not counted.
    for (char c : content) count += c == '\n' ? 1 : 0;
    if (count >= lines) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return content;
}
