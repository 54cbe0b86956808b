#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/signal/GObserver.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/shell/GQXMUMainView.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class GPathName;
class GauImageTabs;
class GQXMUMainHotFolderView;
class GQXMUMainWindowEventLogMenuButton;
class NimUICardLayout;
class NimUIPaneImagePushButton;
class NimUIPaneSplitView;
template <class T>
class GTable;

// The main window's content: files dropped anywhere on it are imported as hot folders.
class DroppableContainer : public NimUIPaneContaining {
 public:
  explicit DroppableContainer(NimUIPane* superPane);
  bool DragEnter(NimUIDragParameter* drag) override;
  bool DragOver(NimUIDragParameter* drag) override;
  // Always reported as taken.
  bool Drop(NimUIDropParameter* drop) override;
  // The hot folder view the files go to (not owned; null: none, the drop imports nothing).
  void SetHotFolderView(GQXMUMainView* view) { mHotFolderView = view; }

 private:
  GQXMUMainView* mHotFolderView = nullptr;
};

// The monitor's one document window: the view tabs (hot folders, progress, history), the current
// view's tool row, the special-events button and the settings lock button above a split view whose
// halves show the current view's upper and lower panes. Exactly one view observes its tools: the
// one shown.
class GQXMUMainWindow : public GauWindow, public GObserver, public GQXMUViewSelector {
 public:
  static constexpr uint32_t kAttributes = 0x1102;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("QXMW");
  static constexpr uint32_t kEventButtonID = NimSys::FourCharCode("evlg");
  static constexpr uint32_t kLockButtonID = NimSys::FourCharCode("lock");
  static constexpr int kViewCount = 3;

  GQXMUMainWindow();
  ~GQXMUMainWindow() override;

  // 0 hot folders, 1 progress, 2 history; -1 hides the window. Answers the index shown.
  int SelectView(int index) override;
  int GetCurrentView() const { return mCurrent; }
  GQXMUMainView* GetView(int index) const;
  NimUIPaneSplitView* GetSplitView() const { return mSplit; }
  // Hands the paths to the hot folder view's import.
  void ImportFiles(const GTable<GPathName>& paths);
  // Shows the window and brings it to the front (a second start of the monitor asks for this).
  void BringToUser();

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  // The main window lives as long as the monitor: its close box asks the application to quit
  // (which asks about the watchdog and stops the callback server first) and the window stays
  // until the shut-down deletes it.
  bool QueryClose() override;
  // The preferences tool (10, 65: the lock button) and the command-state tool (17: to the front).
  void Update(GSubject* subject, int event) override;

  GauImageTabs* GetTabs() const { return mTabs; }
  GQXMUMainWindowEventLogMenuButton* GetEventButton() const { return mEventButton; }
  NimUIPaneImagePushButton* GetLockButton() const { return mLockButton; }
  const std::string& GetLockImageName() const { return mLockImage; }
  DroppableContainer* GetContainer() const { return mContainer; }

 private:
  void UpdateLockImage();
  // SelectView's change of view; without show, a hidden window stays hidden.
  int ChangeView(int index, bool show);

  GauImageTabs* mTabs = nullptr;
  NimUICardLayout* mToolRowCards = nullptr;
  NimUICardLayout* mUpperCards = nullptr;
  NimUICardLayout* mLowerCards = nullptr;
  std::array<std::shared_ptr<GQXMUMainView>, kViewCount> mViews;
  int mCurrent = -1;
  GQXMUMainWindowEventLogMenuButton* mEventButton = nullptr;
  NimUIPaneImagePushButton* mLockButton = nullptr;
  NimUIPaneSplitView* mSplit = nullptr;
  DroppableContainer* mContainer = nullptr;
  std::string mLockImage;
  bool mUsingHistory = false;
};

// The main window, built on the first call.
GQXMUMainWindow* GetMainWindow();
// The main window when it exists, else null.
GQXMUMainWindow* FindMainWindow();
// Deletes the main window (shut-down).
void ReleaseMainWindow();
