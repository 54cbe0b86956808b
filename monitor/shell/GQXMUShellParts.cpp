/*
 * Keeps the shell's long-lived helpers and the text format that carries file paths from one
 * instance to another. MakeHandOverPayload writes that format, and SingleUIReceiver reads it back
 * through ReadHandOverPayload and gives the paths to the main window. The other helpers register
 * themselves in their constructors, then update the command state, end the application or give the
 * libraries idle work when notified. Holder owns one object per type, which the setters at the end
 * replace.
 */
#include "monitor/shell/GQXMUShellParts.h"

#include <memory>
#include <string>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/ipc/GIPCMessage.h"
#include "base/path/GPathName.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GString.h"
#include "gui/core/NimUIApplication.h"
#include "monitor/shell/GQXMUMainWindow.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauSecurity.h"
#include "platform/pdflib/CQLibrary.h"
#include "platform/profilelib/CQMLibrary.h"
#include "soap/frame/GQXCDebugOutput.h"

namespace {
const char kBeginTable[] = "#BEGINTABLE";
const char kEndTable[] = "#ENDTABLE";

// Each T has its own static pointer, null until a setter fills it, so the getters return null
// before that and again after a setter is called with null.
template <class T>
std::unique_ptr<T>& Holder() {
  static std::unique_ptr<T> held;
  return held;
}

// The length is passed along, so the bytes are copied by count and not up to the first zero.
std::string Utf8Of(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}
}  // namespace

GBuffer MakeHandOverPayload(const GTable<GPathName>& paths) {
  if (paths.Count() == 0) return GBuffer();
  std::string text = std::string(kBeginTable) + "\r\n";
  // A single path string "a" gives "#BEGINTABLE", "a" and "#ENDTABLE", each followed by CR LF.
  for (const GPathName& path : paths) text += Utf8Of(path.GetPathString()) + "\r\n";
  text += std::string(kEndTable) + "\r\n";
  return GBuffer(text.data(), static_cast<int>(text.size()));
}

void ReadHandOverPayload(const GBuffer& payload, GTable<GPathName>& paths) {
  // Emptied before any check, so a rejected payload leaves no old paths behind.
  paths.RemoveAll();
  const std::string text(payload.CStr(), static_cast<size_t>(payload.Length()));
  size_t position = 0;
  bool first = true;
  while (position < text.size()) {
    size_t end = text.find('\n', position);
    // A last line without LF runs to the end of the text; position then becomes size + 1, which
    // ends the loop. As one trailing CR is dropped below, lines ended by LF alone are read as
    // well.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(position, end - position);
    position = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      if (line != kBeginTable) return;
      first = false;
      continue;
    }
    // Whatever follows the end marker is ignored. If the marker never comes, the paths read so far
    // are kept.
    if (line == kEndTable) return;
    // A line that is no path at all (an empty one) cannot name a file to import.
    if (line.empty()) continue;
    paths.Append(GPathName(GString::FromUTF8(line.c_str(), static_cast<int>(line.size()))));
  }
}

SingleUIReceiver::SingleUIReceiver() { Subscribe(kSingleUIMessage); }

void SingleUIReceiver::HandleMessage(const GIPCMessage& message) {
  if (message.mNumber != kSingleUIMessage) return;
  GQXMUMainWindow* window = FindMainWindow();
  // Without a main window the message is dropped, along with any files in it.
  if (window == nullptr) return;
  // Done before the payload is read, so a second start without files still brings the window
  // forward.
  window->BringToUser();
  GTable<GPathName> paths;
  ReadHandOverPayload(message.mData, paths);
  GString line("SingleUIReceiver: files handed over: ");
  line += GString(std::to_string(paths.Count()).c_str());
  line += GString("\n");
  GQXCDebugOutput::Write(line);
  if (paths.Count() > 0) window->ImportFiles(paths);
}

MenuBarSecurity::MenuBarSecurity(NimUIPane* lockedPane) : mLockedPane(lockedPane) {
  GauSecurity::GetInstance()->Attach(this);
  // Called once by hand so that the command state matches the lock from the start; Update ignores
  // both arguments.
  Update(nullptr, 0);
}

MenuBarSecurity::~MenuBarSecurity() {
  if (GauSecurity* security = GauSecurity::GetInstance()) {
    // Detaches only while this observer is still attached; the instance itself is tested first
    // because it may be null by now.
    if (Watches(security)) security->Detach(this);
  }
}

void MenuBarSecurity::Update(GSubject*, int) {
  GQXMTTools* tools = GetMonitorTools();
  if (tools == nullptr || tools->mCommandStateTool == nullptr) return;
  // A null pane counts as unlocked, which frees the commands.
  const bool locked = mLockedPane != nullptr && GauSecurity::GetInstance()->IsLocked(mLockedPane);
  tools->mCommandStateTool->SetLocked(locked);
}

QuitMainEventLoopListener::QuitMainEventLoopListener() {
  // The monitor tools must exist before this object is made. StartObserving attaches to the tool
  // listed here and sends event 10 to Update, which ignores it because it is not 76.
  AddTool(GetMonitorTools()->mCommandStateTool);
  StartObserving();
}

QuitMainEventLoopListener::~QuitMainEventLoopListener() { StopObservingIfNeeded(); }

void QuitMainEventLoopListener::Update(GSubject*, int event) {
  if (event != kExitCommand) return;
  if (NimUIApplication* application = NimUIApplication::Get()) application->Quit();
}

LibraryIdler::LibraryIdler() {
  // Started with the object, so the first idle work also waits for more than 5 seconds.
  mStopwatch.Start();
  Subscribe(kIdleSignal);
}

LibraryIdler::~LibraryIdler() { UnsubscribeAll(); }

void LibraryIdler::Receive(int number, GEmptyMessage&) {
  if (number != kIdleSignal || mStopwatch.GetSeconds() <= kPeriodSeconds) return;
  // Restarted before the library calls, so their own time counts towards the next period: after 2
  // seconds of work, the next round can come about 3 seconds later.
  mStopwatch.Restart();
  ++mIdleCount;
  CQM_DoIdleTime();
  CQL_CollectGarbage();
}

SingleUIReceiver* GetSingleUIReceiver() { return Holder<SingleUIReceiver>().get(); }
// The new object is already built when the old one is deleted, so both exist for a moment. The
// holder takes ownership, so the caller must not delete the receiver.
void SetSingleUIReceiver(SingleUIReceiver* receiver) { Holder<SingleUIReceiver>().reset(receiver); }
MenuBarSecurity* GetMenuBarSecurity() { return Holder<MenuBarSecurity>().get(); }
void SetMenuBarSecurity(MenuBarSecurity* security) { Holder<MenuBarSecurity>().reset(security); }
QuitMainEventLoopListener* GetQuitMainEventLoopListener() { return Holder<QuitMainEventLoopListener>().get(); }
void SetQuitMainEventLoopListener(QuitMainEventLoopListener* listener) {
  Holder<QuitMainEventLoopListener>().reset(listener);
}
LibraryIdler* GetLibraryIdler() { return Holder<LibraryIdler>().get(); }
void SetLibraryIdler(LibraryIdler* idler) { Holder<LibraryIdler>().reset(idler); }
