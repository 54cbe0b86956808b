#pragma once

#include <memory>

#include "base/ipc/GIPCReceiver.h"
#include "base/signal/GObserver.h"
#include "base/signal/GReceiver.h"
#include "base/string/GBuffer.h"
#include "base/system/GStopwatch.h"
#include "monitor/shell/GQXMUToolObserver.h"

class GPathName;
class NimUIPane;
template <class T>
class GTable;

// The small pieces of the monitor's shell that live from start-up to shut-down.

// The inter-process message by which a second start of the monitor hands its files to the first.
constexpr int kSingleUIMessage = 300;

// The hand-over payload: "#BEGINTABLE", one path per line, "#ENDTABLE", each line ended by CR LF,
// as UTF-8; empty without paths.
GBuffer MakeHandOverPayload(const GTable<GPathName>& paths);
// The paths of a payload in order; none unless its first line is "#BEGINTABLE".
void ReadHandOverPayload(const GBuffer& payload, GTable<GPathName>& paths);

// In the first instance: message 300 brings the main window to the front (restored when it was
// minimised) and imports the files a second start handed over.
class SingleUIReceiver : public GIPCReceiver {
 public:
  SingleUIReceiver();
  void HandleMessage(const GIPCMessage& message) override;
};

// Carries the settings lock of the main window's root pane to the command states.
class MenuBarSecurity : public GObserver {
 public:
  // The pane whose lock the commands follow (null: none).
  explicit MenuBarSecurity(NimUIPane* lockedPane);
  ~MenuBarSecurity() override;
  void Update(GSubject* subject, int event) override;

 private:
  NimUIPane* mLockedPane;
};

// Ends the application when the Exit command (76) is chosen.
class QuitMainEventLoopListener : public GQXMUToolObserver {
 public:
  static constexpr int kExitCommand = 76;
  QuitMainEventLoopListener();
  ~QuitMainEventLoopListener() override;
  void Update(GSubject* subject, int event) override;
};

// Gives the external libraries their idle time, at most every 5 seconds, while the user interface
// has nothing to do (signal 100).
class LibraryIdler : public GReceiver<GEmptyMessage> {
 public:
  static constexpr double kPeriodSeconds = 5.0;
  LibraryIdler();
  ~LibraryIdler() override;
  void Receive(int number, GEmptyMessage& message) override;

 private:
  GStopwatch mStopwatch;
  int mIdleCount = 0;
};

// The process-wide holders; each setter deletes what it replaces.
SingleUIReceiver* GetSingleUIReceiver();
void SetSingleUIReceiver(SingleUIReceiver* receiver);
MenuBarSecurity* GetMenuBarSecurity();
void SetMenuBarSecurity(MenuBarSecurity* security);
QuitMainEventLoopListener* GetQuitMainEventLoopListener();
void SetQuitMainEventLoopListener(QuitMainEventLoopListener* listener);
LibraryIdler* GetLibraryIdler();
void SetLibraryIdler(LibraryIdler* idler);
