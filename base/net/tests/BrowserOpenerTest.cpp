/*
 * Checks how addresses and documents are handed to the desktop's opener. The fixture puts a small
 * script named xdg-open on the search path that logs its arguments, and the tests compare this log
 * with the text they passed. UseOpener must run before the call under test, and TearDown puts the
 * old search path back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "NetTestSupport.h"
#include "base/net/GNetServices.h"

namespace {
// Puts a recording "xdg-open" (or none) first on the search path for one test.
class BrowserOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    mOldPath = path != nullptr ? path : "";
    mLog = mDir.File("opened.txt");
    mkdir(mDir.File("bin").c_str(), 0755);
    // The log is written under another name and then renamed, so a waiting test never reads half
    // of it. The full path of mv is needed because the search path holds only the test's folder.
    WriteFileBytes(mDir.File("bin/xdg-open"), "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" + mLog +
                                                  ".part\"\n/bin/mv \"" + mLog + ".part\" \"" + mLog + "\"\n");
    chmod(mDir.File("bin/xdg-open").c_str(), 0755);
  }
  void TearDown() override { setenv("PATH", mOldPath.c_str(), 1); }

  void UseOpener(bool present) {
    // Replaces the whole search path, so an opener installed on the machine is not found.
    setenv("PATH", (present ? mDir.File("bin") : mDir.File("empty")).c_str(), 1);
  }
  // What the opener received, one bracketed line per argument; empty when it never ran.
  std::string Opened() const {
    // The opener runs as a process of its own, so its log may come later: waits up to 500 times 10
    // ms, 5 seconds.
    for (int i = 0; i < 500 && !FileExists(mLog); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadFileBytes(mLog);
  }

  TempFolder mDir;
  std::string mLog;
  std::string mOldPath;
};
}  // namespace

TEST_F(BrowserOpenerTest, TheTextIsTheOpenersOneArgument) {
  UseOpener(true);
  // Blanks, quotes, a semicolon and command substitutions: a shell would split or run these, and
  // the log would differ.
  const std::string url = "https://example.test/update?a=1&b=$(touch x); rm -rf ~ \"quoted\" 'single' `cmd`";
  EXPECT_TRUE(GNetOpenInBrowser(GString(url.c_str())));
  EXPECT_EQ("[" + url + "]\n", Opened());
}

TEST_F(BrowserOpenerTest, DocumentsNeedTheOpenerToStart) {
  UseOpener(true);
  const std::string document = "file:///tmp/Report f\xc3\xbcr Anna.html";
  EXPECT_TRUE(GNetOpenURL(GString::FromUTF8(document.c_str())));
  EXPECT_EQ("[" + document + "]\n", Opened());
}

TEST_F(BrowserOpenerTest, WithoutAnOpenerOnlyWebAddressesSucceed) {
  UseOpener(false);
  EXPECT_TRUE(GNetOpenInBrowser(GString("http://example.test/")));
  EXPECT_FALSE(GNetOpenInBrowser(GString("file:///tmp/report.html")));
}
