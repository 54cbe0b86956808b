#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ChildProgram;

// What a screen reader reads of another program's windows on the test display, through AT-SPI.
namespace PGtkTestAccessibility {
// The accessibility bus of a desktop session, for the programs a test starts from now on: a
// session bus of the test's own and the bus launcher on it, as a desktop session starts them. The
// programs find it through the environment and load their accessibility bridge by themselves; the
// test reads through it. Make it before the display's first use by a program, keep it while the
// programs run; its end takes the buses down and gives the environment back.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool IsReady() const { return mReady; }
  const std::string& GetError() const { return mError; }

 private:
  std::unique_ptr<ChildProgram> mBus;
  std::unique_ptr<ChildProgram> mLauncher;
  std::string mSavedAddress;
  bool mHadAddress = false;
  std::string mError;
  bool mReady = false;
};

struct Row {
  std::string role;
  std::string name;
  // The words of the row's cells, one entry per cell that shows any.
  std::vector<std::string> cells;
  bool selected = false;
  // Where it is on the screen, as the screen reader's pointer finds it.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A table, list, tree or page tab list, and the rows it shows.
struct List {
  std::string role;
  std::string name;
  bool focusable = false;
  std::vector<Row> rows;
};

struct MenuItem {
  std::string role;
  std::string name;
  bool checked = false;
};

struct Reading {
  // The window was there.
  bool found = false;
  // The object that holds the keyboard; empty role when none does.
  std::string focusRole;
  std::string focusName;
  // The objects the keyboard reaches (focusable, shown and enabled), as role and name.
  std::vector<std::pair<std::string, std::string>> controls;
  std::vector<List> lists;
  // Every item of the window's menus, submenus included.
  std::vector<MenuItem> menuItems;
};

// What one of the program's objects told a screen reader of itself: the event's kind as AT-SPI
// names it ("object:property-change:accessible-name", "object:visible-data-changed"), and the
// role and name of the object it came from (for a name's change, the name it told).
struct Event {
  std::string kind;
  std::string role;
  std::string name;
};

// The events of the kinds that the program's objects send while the log listens. A program hears
// of a new listener a moment after it is made: what it does before then is not told.
class EventLog {
 public:
  EventLog(pid_t program, const std::vector<std::string>& kinds);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Takes in what came during the time; answers every event of the program so far, oldest first.
  const std::vector<Event>& Collect(int milliseconds);

  struct Pending;

 private:
  pid_t mProgram;
  std::vector<std::string> mKinds;
  void* mListener = nullptr;
  std::unique_ptr<std::vector<Pending>> mPending;
  std::vector<Event> mEvents;
};

// Reads the shown window of the program whose title begins with the title, once something in it
// holds the keyboard or the time is up.
Reading ReadWindow(pid_t program, const std::string& title, int seconds = 30);
// The reading in lines, for a failure's message.
std::string Describe(const Reading& reading);
// What a screen reader's user would miss in the reading, one line each; none for a readable
// window: its first focus has a role of its own (no mere panel or filler) and a name, nothing the
// keyboard reaches is unnamed, nor a list it reaches, every row of a list reads as something, and
// a menu command is a menu item unless it carries a check.
std::vector<std::string> Faults(const Reading& reading);
// The list whose role is one of the roles and which shows a row whose name or a cell holds the
// text; null for none.
const List* FindList(const Reading& reading, const std::vector<std::string>& roles, const std::string& text = "");
}  // namespace PGtkTestAccessibility
