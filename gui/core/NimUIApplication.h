#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "gui/command/NimUICommander.h"
#include "gui/core/NimUIInputRecords.h"
#include "gui/core/NimUIPostEvent.h"
#include "sysframework/broadcast/Listener.h"
#include "sysframework/prefs/NoxPreferences.h"

class NimUIApplicationImp;
class NimUIDocument;
class NimUIPane;
class NimUIWindow;

// The one application object of a GUI program: the root of the command chain, the owner of the
// platform message loop, the queue of events posted from any thread to the user-interface thread,
// the record of the active window and of the pane with the keyboard focus, and the gate through
// which raw keys and mouse moves from the platform enter the framework.
class NimUIApplication : public NimSys::Listener, public NimUICommander {
 public:
  // The platform side comes from the installed factory; the object is then the application
  // instance of the process.
  NimUIApplication();
  // Events still pending are dropped without running.
  ~NimUIApplication() override;

  static NimUIApplication* Get();

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  virtual bool HandleEvent(NimUIEvent* event);
  virtual void WillRun() {}
  virtual void DidRun() {}
  virtual bool CanQuit() { return true; }
  virtual void Activated() {}
  virtual void Deactivated() {}
  // The document for a new document ('newd'); its window is shown. The default makes none.
  virtual NimUIDocument* NewDocument() { return nullptr; }

  // Runs the program until the message loop ends; events still pending then run, oldest first,
  // before it returns.
  void Run();
  // False, and nothing happens, when CanQuit refuses. Otherwise the platform queues the quit
  // behind the events posted so far; when it comes up, the loop that fetched it ends and so does
  // every loop it is nested in, modal loops and the main loop alike.
  bool Quit();
  // The platform loop that fetched the quit says so; every running loop then ends as soon as it
  // gets control back. Cleared when the main loop has ended.
  void QuitReached() { mQuitting = true; }
  bool IsQuitting() const { return mQuitting; }
  bool IsRunning() const { return mRunState == 1; }
  int32_t GetRunState() const { return mRunState; }

  // Any thread. Takes the event over; the callable later runs with it on the user-interface
  // thread, after every event posted before it. When the receiver (a pane, a window) is deleted
  // before that, its events are withdrawn and never run.
  void PostEvent(NimUIEvent* event, NimUIPostEvent::Callable callable, const void* receiver = nullptr);
  // User-interface thread: runs the pending event with that serial; false when none is pending
  // (it ran during a shutdown, or its receiver withdrew it).
  bool DispatchPostedEvent(uint64_t serial);
  // Runs the callable with the event at once and deletes the event.
  void DispatchNow(NimUIEvent* event, const NimUIPostEvent::Callable& callable);
  // Drops the pending events bound to the receiver; the current application's queue, when there
  // is one.
  static void WithdrawPostedEvents(const void* receiver);
  size_t CountPendingEvents() const;
  // User-interface thread, outside of the loop: handles what waits now (see the imp).
  void ProcessPendingEvents();

  NimUIWindow* GetActiveWindow() const { return mActiveWindow; }
  NimUIPane* GetTargetPane() const { return mTargetPane; }
  NimUIApplicationImp* GetImp() const { return mImp.get(); }
  NimUISubChainCommander* GetFirstSideChain() { return &mFirstSideChain; }
  NimUISubChainCommander* GetSecondSideChain() { return &mSecondSideChain; }
  void RegisterWindow(NimUIWindow* window);
  // The window registered as the program's main frame; null when none is (or it went).
  NimUIWindow* GetFrameWindow() const;

  // The main loop's shortcut step for a key press, before the key is dispatched: false when there
  // is no current menu bar or no item of it has the key as its shortcut. Otherwise the item's menu
  // updates its items, the item is chosen when it is enabled, and the key goes once to the pane
  // with the keyboard focus (when there is one); true, and the key is not dispatched again.
  bool TranslateAccelerator(const NimUIKeyRecord& key);
  bool HandleKeyDown(const NimUIKeyRecord& key);
  // Always false: releases are not offered to the chain.
  bool HandleKeyUp(const NimUIKeyRecord& key);
  bool PropagateModifiers(uint32_t modifiers);
  // A move at a screen position (pressed flag 0): finds the window and the deepest pane under it
  // and sends exit and enter to the panes and windows it left and entered.
  bool TrackMouse(const NimUIMouseRecord& move);
  bool TrackMouseButtonDown(const NimUIMouseRecord& move);
  void ResetCursor();

  // The framework's group "NimUIPreferences" in the store "UserPreferences"; null when there is
  // no such store.
  NimSys::NoxPreferencesGroupRef GetPrefsGroup();
  void TearDown();

  void OnBlocked() override;
  void OnUnblocked() override;
  bool ObeyCommand(const NimUICommand& command) override;
  bool UpdateMenuItem(NimUIMenuItem* item) override;

  // Process-wide records kept beside the application; a pane or window that goes clears itself.
  static NimUIPane* GetPaneUnderMouse();
  static NimUIWindow* GetWindowUnderMouse();
  static void ForgetPane(NimUIPane* pane);
  static void ForgetWindow(NimUIWindow* window);
  static uint32_t GetModifiers();

 private:
  bool Track(const NimUIMouseRecord& move, bool buttonDown);
  void Activate();

  int32_t mRunState;
  bool mInitialized;
  bool mStartedHere;
  bool mActive;
  bool mQuitting;
  NimUISubChainCommander mFirstSideChain;
  NimUISubChainCommander mSecondSideChain;
  int32_t mDefaultCursor;
  mutable std::mutex mPendingLock;
  std::list<std::unique_ptr<NimUIPostEvent>> mPending;
  uint64_t mNextSerial;
  NimUIWindow* mActiveWindow;
  NimUIPane* mTargetPane;
  std::unique_ptr<NimUIApplicationImp> mImp;
};

// True on the user-interface thread: the thread that built the application (or, before that, the
// one that started the program).
bool NimUIIsMainThread();
