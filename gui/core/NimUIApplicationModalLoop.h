#pragma once

#include <cstdint>
#include <memory>

class NimUIApplicationModalLoopImp;
class NimUIWindow;

// The nested loop of a modal window: the caller that waits for the window's answer runs it, and
// the window's close handling ends it. End ends the innermost running loop only (the one fetching
// the end), so nested dialogs end one at a time; the application's Quit ends every running loop,
// innermost first, once the events posted before it have run. User-interface thread only.
class NimUIApplicationModalLoop {
 public:
  explicit NimUIApplicationModalLoop(NimUIWindow* window);
  NimUIApplicationModalLoop(const NimUIApplicationModalLoop&) = delete;
  NimUIApplicationModalLoop& operator=(const NimUIApplicationModalLoop&) = delete;
  ~NimUIApplicationModalLoop();

  // Returns when the loop ended: 0, or -1 when the platform loop failed.
  int32_t Run();
  void End();

  // The window it runs for; null once the window is gone.
  NimUIWindow* GetWindow() const { return mWindow; }
  bool IsRunning() const { return mRunning; }
  NimUIApplicationModalLoopImp* GetImp() const { return mImp.get(); }

  // The running loops, innermost last.
  static NimUIApplicationModalLoop* GetInnermost();
  static int32_t CountRunning();
  // The innermost running loop of the window; null when none runs for it.
  static NimUIApplicationModalLoop* FindRunning(const NimUIWindow* window);
  // A window that goes is forgotten by the loops that run for it, and its loop is ended.
  static void WindowGone(const NimUIWindow* window);

  // The dialog pattern: blocks the application with the window as its modal window, runs a loop
  // until the window's close handling ends it (or the application quits), then makes sure the
  // modal state is over. The window is shown by the modal start and still exists afterwards unless
  // it was deleted directly while the loop ran. Answers Run's result.
  static int32_t RunModal(NimUIWindow* window);

 private:
  NimUIWindow* mWindow;
  bool mRunning;
  std::unique_ptr<NimUIApplicationModalLoopImp> mImp;
};
