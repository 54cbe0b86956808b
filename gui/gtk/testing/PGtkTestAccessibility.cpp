/*
 * Reads a running program's window over AT-SPI, much as a screen reader does, and turns it into
 * plain data that tests can judge. A Session starts a session bus and the accessibility launcher
 * and points the environment at them, so it has to stand before the program under test is started.
 * ReadWindow then walks the window's tree into a Reading, with a Walk carrying the result and the
 * object count through the recursion. Describe, Faults and FindList work on that Reading alone and
 * no longer touch the bus. EventLog follows the program's events separately, in two steps: the
 * callback only stores them, and Collect asks about them later.
 */
#include "gui/gtk/testing/PGtkTestAccessibility.h"

#include <atspi/atspi.h>
#include <gio/gio.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "testing/ChildProgram.h"

namespace PGtkTestAccessibility {
namespace {
constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
// A window's tree is walked this deep and this far at most: a loop in a broken tree ends.
constexpr int kMaxDepth = 48;
// Only Visit counts against this limit; what ReadList reads of rows and cells is not counted
// there, though Visit goes over the same objects afterwards.
constexpr int kMaxObjects = 20000;
// Each read counts one up: what an object's states were at an earlier read is read again.
int gReading = 0;

// Whether the session bus answers with the accessibility bus's address.
bool AccessibilityBusAnswers(const std::string& sessionAddress) {
  GError* error = nullptr;
  // Opens a connection of its own to the given address instead of the process's shared bus
  // connection, which might belong to another bus. As this is a message bus and not a single peer,
  // the flag for it is needed to get the opening greeting sent.
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      sessionAddress.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (connection == nullptr) {
    g_clear_error(&error);
    return false;
  }
  // Asking must not start the service itself, hence the flag against auto-start: an answer then
  // shows that the launcher is up. The call gives up after 2000 ms, and Session tries again.
  GVariant* reply =
      g_dbus_connection_call_sync(connection, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                                  G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, &error);
  bool answers = false;
  if (reply != nullptr) {
    const gchar* address = nullptr;
    // "&s" borrows the text from the reply, so it has to be looked at before the reply is
    // released.
    g_variant_get(reply, "(&s)", &address);
    answers = address != nullptr && *address != '\0';
    g_variant_unref(reply);
  }
  g_clear_error(&error);
  g_object_unref(connection);
  return answers;
}

// Takes over a string that GLib allocated and frees it; null becomes an empty string.
std::string Take(gchar* text) {
  std::string kept = text != nullptr ? text : "";
  g_free(text);
  return kept;
}

// Errors are not asked for, so a name that could not be read looks the same as an empty one.
std::string NameOf(AtspiAccessible* object) { return Take(atspi_accessible_get_name(object, nullptr)); }

std::string RoleOf(AtspiAccessible* object) {
  return Take(atspi_role_get_name(atspi_accessible_get_role(object, nullptr)));
}

// Tells whether an object has a state, as of the current reading: the first question about an
// object in a reading drops its cached states, and later ones use what was fetched then.
bool Has(AtspiAccessible* object, AtspiStateType state) {
  // The states are read afresh here and kept: the library's own handling of the program's state
  // events, which runs inside any call that waits for an answer, then finds them at hand instead
  // of asking the bus from within the bus's dispatch, which never answers.
  if (GPOINTER_TO_INT(g_object_get_data(G_OBJECT(object), "qx-states-read")) != gReading) {
    // An object without a mark gives null, which counts as 0. The counter therefore has to have
    // left 0, which ReadWindow sees to before it reads anything.
    atspi_accessible_clear_cache(object);
    g_object_set_data(G_OBJECT(object), "qx-states-read", GINT_TO_POINTER(gReading));
  }
  AtspiStateSet* states = atspi_accessible_get_state_set(object);
  const bool has = states != nullptr && atspi_state_set_contains(states, state);
  if (states != nullptr) g_object_unref(states);
  return has;
}

// Each child returned carries a reference that the caller has to give back through Release.
// Children that cannot be fetched are left out, so a place in the vector need not be the child's
// index in the tree; a negative count after a failure gives an empty vector.
std::vector<AtspiAccessible*> ChildrenOf(AtspiAccessible* object) {
  std::vector<AtspiAccessible*> children;
  const gint count = atspi_accessible_get_child_count(object, nullptr);
  for (gint index = 0; index < count; ++index) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object, index, nullptr);
    if (child != nullptr) children.push_back(child);
  }
  return children;
}

void Release(std::vector<AtspiAccessible*>& objects) {
  for (AtspiAccessible* object : objects) g_object_unref(object);
  objects.clear();
}

// The words an object and what it holds show, each named part once.
void CollectWords(AtspiAccessible* object, int depth, std::vector<std::string>* words) {
  const std::string name = NameOf(object);
  // A name ends the descent, so a button named "Save" that holds a label "Save" gives the word
  // once.
  if (!name.empty()) {
    words->push_back(name);
    return;
  }
  if (depth > kMaxDepth) return;
  std::vector<AtspiAccessible*> children = ChildrenOf(object);
  for (AtspiAccessible* child : children) CollectWords(child, depth + 1, words);
  Release(children);
}

// Tab strips count as lists as well, with their page tabs as the rows (see IsRowRole).
bool IsListRole(const std::string& role) {
  return role == "table" || role == "list" || role == "tree" || role == "tree table" || role == "page tab list" ||
         role == "list box";
}

bool IsRowRole(const std::string& role) {
  return role == "table row" || role == "list item" || role == "tree item" || role == "page tab";
}

// Visit uses this to read menus even while they are closed, and to keep them out of the controls.
bool IsMenuRole(const std::string& role) {
  return role == "menu bar" || role == "menu" || role == "menu item" || role == "check menu item" ||
         role == "radio menu item";
}

// What one walk through a window shares between its calls: where the findings go, and how many
// objects have been met so far.
struct Walk {
  Reading* reading;
  int objects = 0;
};

// Reads one list with its rows and cells. Only direct children with a row role that are visible
// become rows, so a row's index in the result counts visible rows and not those of the program's
// model.
void ReadList(AtspiAccessible* object, const std::string& role, Walk& walk) {
  List list;
  list.role = role;
  list.name = NameOf(object);
  list.focusable = Has(object, ATSPI_STATE_FOCUSABLE);
  std::vector<AtspiAccessible*> children = ChildrenOf(object);
  for (AtspiAccessible* child : children) {
    const std::string childRole = RoleOf(child);
    if (!IsRowRole(childRole) || !Has(child, ATSPI_STATE_VISIBLE)) continue;
    Row row;
    row.role = childRole;
    row.name = NameOf(child);
    row.selected = Has(child, ATSPI_STATE_SELECTED);
    if (ATSPI_IS_COMPONENT(child)) {
      // The place is in screen coordinates and comes as an allocated copy, which is freed here. A
      // row that gives no place keeps the values it started with.
      if (AtspiRect* place = atspi_component_get_extents(ATSPI_COMPONENT(child), ATSPI_COORD_TYPE_SCREEN, nullptr)) {
        row.x = place->x;
        row.y = place->y;
        row.width = place->width;
        row.height = place->height;
        g_free(place);
      }
    }
    std::vector<AtspiAccessible*> cells = ChildrenOf(child);
    for (AtspiAccessible* cell : cells) {
      if (!Has(cell, ATSPI_STATE_VISIBLE)) continue;
      std::vector<std::string> words;
      CollectWords(cell, 0, &words);
      std::string joined;
      // The words of one cell become one text: an icon named "Locked" beside a label "Job 7" gives
      // "Locked, Job 7".
      for (const std::string& word : words) joined += (joined.empty() ? "" : ", ") + word;
      // Cells without words are dropped, so a position in the row's cells is not a column number.
      if (!joined.empty()) row.cells.push_back(joined);
    }
    Release(cells);
    // A row without a name or words is kept too, since Faults has to find it.
    list.rows.push_back(row);
  }
  Release(children);
  walk.reading->lists.push_back(list);
}

// Takes the object first and its children after it, adding to the reading as it goes. The window
// itself enters at depth 0 and is not asked whether it is visible, because ReadWindow has already
// seen that it shows.
void Visit(AtspiAccessible* object, int depth, Walk& walk) {
  if (depth > kMaxDepth || ++walk.objects > kMaxObjects) return;
  const std::string role = RoleOf(object);
  const bool menu = IsMenuRole(role);
  // Hidden parts (the views and pages not shown) are not read, the closed menus are.
  if (!menu && depth > 0 && !Has(object, ATSPI_STATE_VISIBLE)) return;
  Reading& reading = *walk.reading;
  // The first focused object met is kept. Parents come before their children, so if both claim the
  // focus the outer one is reported.
  if (Has(object, ATSPI_STATE_FOCUSED) && reading.focusRole.empty()) {
    reading.focusRole = role;
    reading.focusName = NameOf(object);
  }
  // Counts only what the keyboard could reach now: focusable, showing and sensitive. Menus are
  // left to the menu items below.
  if (!menu && Has(object, ATSPI_STATE_FOCUSABLE) && Has(object, ATSPI_STATE_SHOWING) &&
      Has(object, ATSPI_STATE_SENSITIVE))
    reading.controls.emplace_back(role, NameOf(object));
  if (role == "menu item" || role == "check menu item" || role == "radio menu item") {
    MenuItem item;
    item.role = role;
    item.name = NameOf(object);
    item.checked = Has(object, ATSPI_STATE_CHECKED);
    // Entries without a name are not kept, so Faults says nothing about them.
    if (!item.name.empty()) reading.menuItems.push_back(item);
  }
  // The walk goes on into the list's children afterwards, so controls inside cells and lists
  // within lists are found as well.
  if (IsListRole(role)) ReadList(object, role, walk);
  std::vector<AtspiAccessible*> children = ChildrenOf(object);
  for (AtspiAccessible* child : children) Visit(child, depth + 1, walk);
  Release(children);
}

// The program's application object on the bus. Only states are kept between calls (see Has);
// the rest is asked anew, so that the test reads what the program says now.
AtspiAccessible* FindApplication(pid_t program) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  AtspiAccessible* found = nullptr;
  // Gives the caller a reference of its own, or null if no application on the bus has this process
  // id. The match gets an extra reference because Release drops the one held by the vector.
  std::vector<AtspiAccessible*> applications = ChildrenOf(desktop);
  for (AtspiAccessible* application : applications) {
    if (found == nullptr && static_cast<pid_t>(atspi_accessible_get_process_id(application, nullptr)) == program)
      found = static_cast<AtspiAccessible*>(g_object_ref(application));
  }
  Release(applications);
  g_object_unref(desktop);
  if (found != nullptr) {
    atspi_accessible_set_cache_mask(found, ATSPI_CACHE_STATES);
    atspi_accessible_clear_cache(found);
  }
  return found;
}

void Initialise() {
  // The static's initialiser runs atspi_init on the first call only, however often readings and
  // event logs ask for it.
  static const bool initialised = (atspi_init(), true);
  (void)initialised;
}
}  // namespace

// What an event left to be read once the library's dispatch of it is over: asking the bus about
// its object from within that dispatch never answers.
struct EventLog::Pending {
  std::string kind;
  // Holds a reference, or is null if the event named no source. Whoever takes the entry out of the
  // list has to drop it.
  AtspiAccessible* source;
  std::string told;
};

namespace {
// Called by the library for each event, with the list that mPending owns as its data. It copies
// what it needs and asks the bus nothing.
void KeepEvent(AtspiEvent* event, void* data) {
  auto* pending = static_cast<std::vector<EventLog::Pending>*>(data);
  std::string told;
  if (G_VALUE_HOLDS_STRING(&event->any_data) && g_value_get_string(&event->any_data) != nullptr)
    told = g_value_get_string(&event->any_data);
  pending->push_back({event->type != nullptr ? event->type : "",
                      event->source != nullptr ? static_cast<AtspiAccessible*>(g_object_ref(event->source)) : nullptr,
                      told});
  // The event is the callback's to free, and only now: the type has been copied and the source has
  // its own reference.
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}
}  // namespace

EventLog::EventLog(pid_t program, const std::vector<std::string>& kinds)
    : mProgram(program), mKinds(kinds), mPending(std::make_unique<std::vector<Pending>>()) {
  Initialise();
  // The listener keeps the plain address of the vector, so that vector must stay where it is for
  // the log's whole life; Collect swaps its contents and never replaces it.
  AtspiEventListener* listener = atspi_event_listener_new(KeepEvent, mPending.get(), nullptr);
  for (const std::string& kind : mKinds) atspi_event_listener_register(listener, kind.c_str(), nullptr);
  mListener = listener;
}

EventLog::~EventLog() {
  auto* listener = static_cast<AtspiEventListener*>(mListener);
  // First no new events, then the queue is run empty, while the list the callback writes to still
  // exists. After that the references in it can be dropped.
  for (const std::string& kind : mKinds) atspi_event_listener_deregister(listener, kind.c_str(), nullptr);
  g_object_unref(listener);
  // What came since the last collection is let go.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  for (Pending& pending : *mPending)
    if (pending.source != nullptr) g_object_unref(pending.source);
}

// Gathers events for the given time and returns all those kept since the log was made, not just
// the new ones. The result refers to the log's own list, which later calls extend. Even with 0
// milliseconds one round is made.
const std::vector<Event>& EventLog::Collect(int milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::vector<Pending> pending;
    // The questions below wait for answers, and meanwhile further events may be dispatched into
    // mPending. Working on a separate vector keeps the loop's iterators valid; late arrivals wait
    // for the next round.
    pending.swap(*mPending);
    for (Pending& came : pending) {
      if (came.source == nullptr) continue;
      // Events arrive from every program on the bus, so those of other processes are dropped here.
      // If an event brought no text of its own, the source's name takes its place.
      if (static_cast<pid_t>(atspi_accessible_get_process_id(came.source, nullptr)) == mProgram)
        mEvents.push_back({came.kind, RoleOf(came.source), came.told.empty() ? NameOf(came.source) : came.told});
      g_object_unref(came.source);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < until);
  return mEvents;
}

Session::Session() {
  // The daemon stays in the foreground, so it remains this object's child and can be ended with
  // it, and it prints its address on standard output, where the wait below picks it up.
  mBus = std::make_unique<ChildProgram>(
      std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"});
  std::string address;
  if (!mBus->WaitForLine("unix:", address, 20000)) {
    mError = "the session bus did not start";
    return;
  }
  while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  mHadAddress = saved != nullptr;
  // Copied before the variable is set anew, since the pointer from getenv need not survive that.
  mSavedAddress = saved != nullptr ? saved : "";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  // The test display keeps programs off the accessibility bus; here they are to find it.
  ::unsetenv("NO_AT_BRIDGE");
  // Started only after the environment is set, because the launcher finds its session bus through
  // that variable.
  mLauncher = std::make_unique<ChildProgram>(std::vector<std::string>{kLauncher, "--launch-immediately"});
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!AccessibilityBusAnswers(address)) {
    // A launcher that has already ended can no longer answer, so the wait stops early instead of
    // running out the 30 seconds.
    if (std::chrono::steady_clock::now() > until || !mLauncher->IsRunning()) {
      mError = "the accessibility bus did not start";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Set only once the accessibility bus has answered; on the ways out above, mError holds the
  // reason instead.
  mReady = true;
}

Session::~Session() {
  // The launcher takes its accessibility bus down with it when it is asked to end.
  if (mLauncher != nullptr && mLauncher->IsRunning()) {
    ::kill(mLauncher->GetPid(), SIGTERM);
    mLauncher->WaitForExit(5000);
  }
  // The launcher goes before the session bus it is connected to.
  mLauncher.reset();
  mBus.reset();
  if (mHadAddress) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", mSavedAddress.c_str(), 1);
  } else {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  ::setenv("NO_AT_BRIDGE", "1", 1);
}

// Reads the window again and again until one whose name starts with the title shows and something
// in it has the focus, or until the time is up. The last reading is returned either way, so the
// caller has to look at found and at an empty focusRole.
Reading ReadWindow(pid_t program, const std::string& title, int seconds) {
  Initialise();
  Reading reading;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    // Every round starts from nothing, so findings of a half-built window do not mix with later
    // ones; the raised counter makes Has fetch the states again.
    reading = Reading{};
    ++gReading;
    if (AtspiAccessible* application = FindApplication(program)) {
      std::vector<AtspiAccessible*> windows = ChildrenOf(application);
      for (AtspiAccessible* window : windows) {
        // The title has to match from the start only: "Jobs" also takes "Jobs - Main", and an
        // empty title takes the first window showing. Once one is found the others are passed
        // over.
        if (reading.found || NameOf(window).rfind(title, 0) != 0 || !Has(window, ATSPI_STATE_SHOWING)) continue;
        reading.found = true;
        Walk walk{&reading};
        Visit(window, 0, walk);
      }
      Release(windows);
      g_object_unref(application);
    }
    // The time is checked after the reading, so even 0 seconds gives one full attempt.
    if ((reading.found && !reading.focusRole.empty()) || std::chrono::steady_clock::now() > until) return reading;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

// Sets a reading out as text for a person to read. Of the controls only those without a name are
// listed; lists and menu items appear in full.
std::string Describe(const Reading& reading) {
  std::ostringstream out;
  out << (reading.found ? "window found" : "no such window") << "; focus: " << reading.focusRole << " \""
      << reading.focusName << "\"\n";
  for (const auto& control : reading.controls)
    if (control.second.empty()) out << "  focusable " << control.first << " without a name\n";
  for (const List& list : reading.lists) {
    out << "  " << list.role << " \"" << list.name << "\", " << list.rows.size() << " rows\n";
    for (const Row& row : list.rows) {
      out << "    " << row.role << (row.selected ? " (selected)" : "") << " \"" << row.name << "\":";
      for (const std::string& cell : row.cells) out << " [" << cell << "]";
      out << "\n";
    }
  }
  for (const MenuItem& item : reading.menuItems)
    out << "  " << item.role << (item.checked ? " (checked)" : "") << " \"" << item.name << "\"\n";
  return out.str();
}

// Lists what would leave a screen reader's user without words or misled, one sentence for each
// finding. An empty result means nothing was found; a missing window is reported alone, since the
// rest would be empty anyway.
std::vector<std::string> Faults(const Reading& reading) {
  std::vector<std::string> faults;
  if (!reading.found) return {"the window does not show on the accessibility bus"};
  if (reading.focusRole.empty()) {
    faults.push_back("nothing holds the keyboard");
  } else {
    // These two roles are mere containers, so a focus there tells the user nothing about what the
    // keyboard acts on.
    if (reading.focusRole == "panel" || reading.focusRole == "filler")
      faults.push_back("the first focus is a " + reading.focusRole + " \"" + reading.focusName + "\"");
    if (reading.focusName.empty()) faults.push_back("the first focus, a " + reading.focusRole + ", has no name");
  }
  for (const auto& control : reading.controls)
    if (control.second.empty()) faults.push_back("focusable " + control.first + " without a name");
  for (const List& list : reading.lists) {
    if (list.focusable && list.name.empty()) faults.push_back("focusable " + list.role + " without a name");
    for (size_t index = 0; index < list.rows.size(); ++index) {
      const Row& row = list.rows[index];
      // A name or a single cell with words is enough for a row to pass.
      if (row.name.empty() && row.cells.empty())
        faults.push_back(row.role + " " + std::to_string(index) + " of " + list.role + " \"" + list.name +
                         "\" reads as nothing");
    }
  }
  for (const MenuItem& item : reading.menuItems) {
    // The role has to follow the present state: a ticked item must be a "check menu item" and any
    // other a plain "menu item". An item with the check role but no tick is thus reported, and a
    // "radio menu item" in either state.
    const std::string wanted = item.checked ? "check menu item" : "menu item";
    if (item.role != wanted) faults.push_back("menu command \"" + item.name + "\" is a " + item.role);
  }
  return faults;
}

// Finds the first list that has one of the roles and holds the text somewhere in a row's name or
// cells, with upper and lower case told apart; null if there is none. The pointer leads into the
// reading passed in, so it must not outlive it.
const List* FindList(const Reading& reading, const std::vector<std::string>& roles, const std::string& text) {
  for (const List& list : reading.lists) {
    bool roleFits = false;
    for (const std::string& role : roles) roleFits = roleFits || role == list.role;
    if (!roleFits) continue;
    // Without a text the role alone decides, and even a list with no rows will do.
    if (text.empty()) return &list;
    for (const Row& row : list.rows) {
      if (row.name.find(text) != std::string::npos) return &list;
      for (const std::string& cell : row.cells)
        if (cell.find(text) != std::string::npos) return &list;
    }
  }
  return nullptr;
}
}  // namespace PGtkTestAccessibility
