// The watchdog's end of the tray program, with small scripts standing in for the icon: what the
// program says becomes actions, what is not an action is dropped, and the program goes with the
// link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/TempFolder.h"
#include "watchdog/PQXWTrayLink.h"

namespace {

std::string Script(const TempFolder& folder, const std::string& name, const std::string& body) {
  const std::string path = folder.File(name);
  std::ofstream(path) << "#!/bin/sh\n" << body;
  chmod(path.c_str(), 0755);
  return path;
}

// The actions the program reports within a generous bound, once the expected number came.
std::vector<PQXWTrayLink::Action> Collect(PQXWTrayLink& link, size_t expected) {
  std::vector<PQXWTrayLink::Action> all;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (all.size() < expected && std::chrono::steady_clock::now() < end) {
    for (const auto& action : link.TakeActions()) all.push_back(action);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return all;
}

bool Exists(pid_t pid) { return kill(pid, 0) == 0; }

TEST(TrayLinkTest, TheProgramsLinesBecomeActionsAndOtherTextIsDropped) {
  TempFolder folder("qx-tray-link");
  // The arguments come back as the first line, so the texts are seen to arrive whole.
  const std::string program = Script(folder, "tray",
                                     "printf '%s|%s|%s\\n' \"$1\" \"$2\" \"$3\" > \"$0.args\"\n"
                                     "printf 'mouse 515\\nnonsense\\nmenu x\\nmenu 1001\\nmenu 10'\n"
                                     "printf '02\\n'\n"
                                     "cat > /dev/null\n");
  PQXWTrayLink link;
  ASSERT_TRUE(link.Start(program, "Quarrix Server", "Open Corvane Quarrix Server", "Quit \"all\" & more"));
  const std::vector<PQXWTrayLink::Action> actions = Collect(link, 3);
  ASSERT_EQ(3u, actions.size());
  EXPECT_EQ("mouse", actions[0].kind);
  EXPECT_EQ(515, actions[0].code);
  EXPECT_EQ("menu", actions[1].kind);
  EXPECT_EQ(1001, actions[1].code);
  EXPECT_EQ(1002, actions[2].code);
  std::string arguments;
  std::getline(std::ifstream(program + ".args"), arguments);
  EXPECT_EQ("Quarrix Server|Open Corvane Quarrix Server|Quit \"all\" & more", arguments);
}

TEST(TrayLinkTest, TheProgramEndsWithTheLinkAndOneThatLingersIsKilled) {
  TempFolder folder("qx-tray-link");
  struct Case {
    const char* name;
    const char* body;
  };
  const Case cases[] = {
      // Ends when its input closes, as the icon program does.
      {"polite", "echo $$ > \"$0.pid\"\ncat > /dev/null\n"},
      // Ignores its input and the usual signals.
      {"stubborn", "echo $$ > \"$0.pid\"\ntrap '' TERM INT HUP\nexec sleep 300 < /dev/null\n"},
  };
  for (const Case& c : cases) {
    const std::string program = Script(folder, c.name, c.body);
    pid_t pid = 0;
    {
      PQXWTrayLink link;
      ASSERT_TRUE(link.Start(program, "a", "b", "c")) << c.name;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (pid == 0 && std::chrono::steady_clock::now() < end) {
        std::ifstream(program + ".pid") >> pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ASSERT_GT(pid, 0) << c.name;
      EXPECT_TRUE(Exists(pid)) << c.name;
    }
    // Reaped, not left as a zombie.
    EXPECT_FALSE(Exists(pid)) << c.name;
  }
}

TEST(TrayLinkTest, AMissingProgramStartsNothing) {
  PQXWTrayLink link;
  EXPECT_FALSE(link.Start("/nonexistent/QuarrixServerTray", "a", "b", "c"));
  EXPECT_FALSE(link.IsRunning());
  EXPECT_TRUE(link.TakeActions().empty());
}
}  // namespace
