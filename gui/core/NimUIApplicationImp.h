#pragma once

#include <cstdint>
#include <string>

class NimUIApplication;
class NimUIWindow;

// The platform side of the application: its message loop and the hand-over of posted events
// from any thread to the user-interface thread.
class NimUIApplicationImp {
 public:
  explicit NimUIApplicationImp(NimUIApplication* application) : mApplication(application) {}
  NimUIApplicationImp(const NimUIApplicationImp&) = delete;
  NimUIApplicationImp& operator=(const NimUIApplicationImp&) = delete;
  virtual ~NimUIApplicationImp() = default;

  virtual void RegisterWindow(NimUIWindow* window) = 0;
  virtual void SetTitle(const std::u16string& title) = 0;
  virtual void Initialize() = 0;
  // Runs the message loop until Quit; posted events are dispatched from it.
  virtual int32_t Run() = 0;
  virtual void Quit() = 0;
  virtual void TearDown() = 0;
  // Any thread: wakes the loop so that it calls DispatchPostedEvent(serial) on the user-interface
  // thread. Returns at once.
  virtual void PostEvent(uint64_t serial) = 0;
  virtual void Flash(bool on) = 0;
  // Handles the input and the posted events that wait now, and the drawing they ask for, without
  // waiting for more: for work that keeps the loop from running (a splash screen's wait). A loop's
  // end and the quit stay for the loops they are meant for, where the platform can tell them
  // apart.
  virtual void ProcessPendingEvents() {}

  NimUIApplication* GetApplication() const { return mApplication; }

 private:
  NimUIApplication* mApplication;
};
