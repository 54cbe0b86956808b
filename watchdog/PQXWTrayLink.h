#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The watchdog's end of its tray icon: the small desktop program "QuarrixServerTray" from the
// watchdog's own folder, started when the watchdog runs in a desktop session (a display is set),
// so that no server program links a desktop library. The icon's texts go to it as arguments; it
// answers each user action with a line on its standard output, which the watchdog reads between
// its passes; closing its standard input ends it. Two private pipes, not a loopback service:
// only the watchdog can send or hear these requests, and the icon goes with the watchdog.
class PQXWTrayLink {
 public:
  // One user action: "mouse" with a mouse message, or "menu" with a menu item id.
  struct Action {
    std::string kind;
    int code = 0;
  };

  PQXWTrayLink() = default;
  // Ends the icon program: its input closes, and it is waited for (killed when it lingers).
  ~PQXWTrayLink();
  PQXWTrayLink(const PQXWTrayLink&) = delete;
  PQXWTrayLink& operator=(const PQXWTrayLink&) = delete;

  // Whether this process runs in a desktop session: a display is named.
  static bool HasDisplay();
  // Starts the icon program with the tip and the two menu texts (UTF-8); false when it is not
  // there or does not start, and the watchdog then runs without an icon.
  bool Start(const std::string& program, const std::string& tip, const std::string& openText,
             const std::string& quitText);
  // The actions the program reported since the last call, without waiting.
  std::vector<Action> TakeActions();
  bool IsRunning() const { return mPid > 0; }

 private:
  void Stop();

  pid_t mPid = -1;
  int mToTray = -1;
  int mFromTray = -1;
  std::string mPending;
};
