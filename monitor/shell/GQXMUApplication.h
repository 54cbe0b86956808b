#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/signal/GReceiver.h"
#include "gui/core/NimUIApplication.h"
#include "gui/dragdrop/NimUIDropFileHelper.h"

class NimUIMenuBar;

// The monitor's application object, one for the whole run. Constructing it starts the monitor
// (every step records a bit, so that a start that fails half way is undone exactly); destroying
// it shuts the monitor down. It routes the menu commands to the command-state tool, takes files
// dropped on the application to the hot folder view, and quits only once the callback server has
// stopped.
class GQXMUApplication : public NimUIApplication, public NimUIDropFileHelper, public GReceiver<GEmptyMessage> {
 public:
  // The start-up steps, one bit each.
  enum Step : uint32_t {
    eSpecialFolders = 1u << 0,
    eAboutLayer = 1u << 1,
    eLibraryIdler = 1u << 2,
    eSupportInfo = 1u << 3,
    eCommonLayer = 1u << 4,
    eFrameworkBasics = 1u << 5,
    eWidgetLayer = 1u << 6,
    eMonitorTools = 1u << 7,
    ePrefsTool = 1u << 8,
    eLanguageObserver = 1u << 9,
    ePrefsMgr = 1u << 10,
    eSenders = 1u << 11,
    eMainWindow = 1u << 12,
    eMenuBar = 1u << 13,
    eQuitWatchdogObserver = 1u << 14,
    eAboutMgr = 1u << 15,
    eNetwork = 1u << 16,
    eHelpMenu = 1u << 17,
    ePdfLibrary = 1u << 18,
    eProfileLibrary = 1u << 19,
    eChangeUserObserver = 1u << 20,
  };

  GQXMUApplication();
  ~GQXMUApplication() override;

  bool CanQuit() override;
  // Quits as the close box would, but asks nothing: a termination request at the session's end
  // has nobody to answer a question, and a question would keep the monitor for good.
  bool QuitUnattended();
  bool ObeyCommand(const NimUICommand& command) override;
  bool UpdateMenuItem(NimUIMenuItem* item) override;
  bool OpenFiles(const std::vector<NimSys::NoxFileSpec>& files) override;
  // Signal 101 while the quit waits for the callback server to stop.
  void Receive(int number, GEmptyMessage& message) override;

  bool HasStep(Step step) const { return (mSteps & step) != 0; }
  void BeginStep(Step step) { mSteps |= step; }
  // Clears the bit; true when it was set (the step is to be undone).
  bool EndStep(Step step);
  bool IsStarted() const { return mStarted; }
  bool IsWaitingForServerStop() const { return mWaitingForServerStop; }

  void SetMenuBar(NimUIMenuBar* bar);
  NimUIMenuBar* GetMenuBar() const { return mMenuBar.get(); }
  void DeleteMenuBar();

 private:
  // Closes the windows and undoes every step whose bit is set; the destructor and a failed start.
  void ShutDown();

  uint32_t mSteps = 0;
  bool mStarted = false;
  bool mWaitingForServerStop = false;
  bool mUnattended = false;
  std::unique_ptr<NimUIMenuBar> mMenuBar;
};
