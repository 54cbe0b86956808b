/*
 * Polls the opener's log, up to 100 reads 50 ms apart, about five seconds, until enough newlines
 * show that the wanted lines are written in full.
 */
#include "AboutTestFixture.h"

#include <chrono>
#include <sstream>
#include <thread>

std::string AboutTestFixture::Opened(size_t lines) const {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ifstream in(mFolder.File("opened.log"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    size_t count = 0;
    for (char c : content) count += c == '\n' ? 1 : 0;
    if (count >= lines) return content;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::string();
}
