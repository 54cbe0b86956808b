#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "gui/core/NimUIApplicationImp.h"
#include "gui/core/NimUIInputRecords.h"
#include "gui/cursor/NimUICursorImp.h"
#include "gui/cursor/NimUIDragManagerImp.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/screen/NimUIScreenImp.h"
#include "gui/window/NimUIWindowImp.h"

// Headless imps that keep the state a native control would keep and react as controls do, so that
// tests can drive the portable framework and read what it asked of the platform.

// A pane's native control. Focus behaves as on a desktop: taking it reports 'foou' for the control
// that had it, then 'foin' for the new one, at once, to the application. Text is 7 pixels wide per
// character and 20 pixels high.
class NimUITestPaneImp : public NimUIPaneImp {
 public:
  static constexpr int32_t kCharWidth = 7;
  static constexpr int32_t kTextHeight = 20;

  explicit NimUITestPaneImp(NimUIPane* pane);
  ~NimUITestPaneImp() override;

  void Attach() override { ++mAttachCount; }
  void DestroyWindow() override { mDestroyed = true; }
  void* GetWindowHandle() const override { return const_cast<NimUITestPaneImp*>(this); }
  void SetText(const std::u16string& text) override { mText = text; }
  void GetText(std::u16string* text) const override { *text = mText; }
  void SetBounds(const NimUIRect& rect) override {
    mBounds = rect;
    ++mBoundsCount;
  }
  void GetPlatformInsets(NimUIRect* insets) const override { *insets = mPlatformInsets; }
  void GetContentInsets(NimUIRect* insets) const override { *insets = mContentInsets; }
  void DetachFromParent(NimUIPane*) override { ++mDetachCount; }
  void Invalidate(const NimUIRect*) override { ++mInvalidateCount; }
  void Paint(const NimUIRect&) override { ++mPaintCount; }
  void SetEnabled(bool enabled) override { mEnabled = enabled; }
  bool IsEnabled() const override { return mEnabled; }
  void SetFocus(bool take) override;
  bool HasFocus() const override;
  void SetVisible(bool visible) override { mVisible = visible; }
  bool IsVisible() const override { return mVisible; }
  void GetBestRect(NimUIRect* rect) const override;
  NimUIDrawingImage* CaptureImage() override { return nullptr; }
  // A left press reached the control, before the platform's own press handling; controls that
  // act on the press itself (a disclosure triangle) do so here.
  virtual void LeftPressed(uint32_t) {}

  const NimUIRect& GetBounds() const { return mBounds; }
  int32_t GetInvalidateCount() const { return mInvalidateCount; }
  void SetContentInsets(const NimUIRect& insets) { mContentInsets = insets; }
  // A best extent of its own instead of the one the text gives.
  void SetBestSize(int32_t width, int32_t height);

 private:
  std::u16string mText;
  NimUIRect mBounds;
  NimUIRect mPlatformInsets;
  NimUIRect mContentInsets;
  bool mEnabled;
  bool mVisible;
  bool mDestroyed;
  bool mHasBestSize;
  int32_t mBestWidth;
  int32_t mBestHeight;
  int32_t mAttachCount;
  int32_t mInvalidateCount;
  int32_t mPaintCount;
  int32_t mBoundsCount;
  int32_t mDetachCount;
};

class NimUITestContainingImp : public NimUITestPaneImp, public NimUIPaneContainingImp {
 public:
  explicit NimUITestContainingImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}
  void Create(NimUIPane* superPane, const NimUIRect& rect) override {
    mCreatedIn = superPane;
    mCreateRect = rect;
  }
  void SetBorderStyle(int32_t style) override { mBorderStyle = style; }

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }
  int32_t GetBorderStyle() const { return mBorderStyle; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  NimUIRect mCreateRect;
  int32_t mBorderStyle = 0;
};

class NimUITestWindowPaneImp : public NimUITestPaneImp, public NimUIPaneWindowPaneImp {
 public:
  explicit NimUITestWindowPaneImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}
  void Create(NimUIPane*, const NimUIRect& rect) override { mCreateRect = rect; }
  void Create(NimUIWindow* window, const NimUIRect& rect) override {
    mCreatedIn = window;
    mCreateRect = rect;
  }
  void SetBorderStyle(int32_t) override {}

  NimUIWindow* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIWindow* mCreatedIn = nullptr;
  NimUIRect mCreateRect;
};

// A top-level window. The frame is the content with a 20-pixel title bar and 1-pixel borders.
// Activating it reports 'dacw' for the window that was active, then 'actw', to the application;
// hiding the active window deactivates it.
class NimUITestWindowImp : public NimUIWindowImp {
 public:
  explicit NimUITestWindowImp(NimUIWindow* window) : NimUIWindowImp(window) {}
  ~NimUITestWindowImp() override;

  void Create(uint32_t attributes, int32_t top, int32_t left, int32_t bottom, int32_t right) override;
  void CreateControls() override { mControlsCreated = true; }
  void ReleaseWindow() override { mReleased = true; }
  NimUIRect GetContentRect() const override { return mContent; }
  NimUIRect GetFrameRect() const override;
  void SetContentRect(const NimUIRect& rect) override;
  void SetFrameRect(const NimUIRect& rect) override;
  void Show() override { mVisible = true; }
  void Hide() override;
  bool IsVisible() const override { return mVisible; }
  void Activate() override;
  void SetTitle(const std::u16string& title) override { mTitle = title; }
  std::u16string GetTitle() const override { return mTitle; }
  void SetModified(bool modified) override { mModified = modified; }
  bool IsActive() const override;
  void SetEnabled(bool enabled) override { mEnabled = enabled; }
  bool IsEnabled() const override { return mEnabled; }
  bool ContainsScreenPoint(int32_t v, int32_t h) const override;

  static NimUITestWindowImp* GetActive();
  bool IsCreated() const { return mCreated; }
  bool IsModified() const { return mModified; }

 private:
  void Deactivate();

  NimUIRect mContent;
  uint32_t mAttributes = 0;
  bool mCreated = false;
  bool mControlsCreated = false;
  bool mReleased = false;
  bool mVisible = false;
  bool mModified = false;
  bool mEnabled = true;
  std::u16string mTitle;
};

// The application's message loop, which the test pumps. Posted wake-ups, queued keys, the quit
// and the ends of modal loops wait in one queue (filled from any thread) and are handled in that
// order: Run handles them as they come until the quit; a modal loop (RunNested) handles them
// until its end or the quit, and when its queue runs dry it plays the next scripted answer
// (NimUITestAnswerer) or, with none left, gives up (-1) instead of waiting for ever; PumpEvents
// handles what is queued now, as the main loop would, and drops a quit or an end it meets.
class NimUITestApplicationImp : public NimUIApplicationImp {
 public:
  explicit NimUITestApplicationImp(NimUIApplication* application) : NimUIApplicationImp(application) {}

  void RegisterWindow(NimUIWindow* window) override { mFrameWindow = window; }
  void SetTitle(const std::u16string& title) override { mTitle = title; }
  void Initialize() override { ++mInitializeCount; }
  int32_t Run() override;
  void Quit() override;
  void TearDown() override { ++mTearDownCount; }
  void PostEvent(uint64_t serial) override;
  void Flash(bool) override {}

  // Handles what is queued so far; the number of posted events dispatched.
  int32_t PumpEvents();
  // Handles the posted events and keys queued before the first quit or loop end, which stay.
  void ProcessPendingEvents() override;
  size_t CountQueued() const;
  // A key press (and its release) as the platform's loop delivers it, behind what is queued: the
  // main loop first offers it to the menu bar's shortcuts, a modal loop does not.
  void QueueKey(const NimUIKeyRecord& key);
  // The end of the innermost loop running when it comes up.
  void QueueEndLoop();
  // A modal loop for the window (null when it has none).
  int32_t RunNested(NimUIWindow* window);
  // How often a modal loop gave up for want of anything to do.
  int32_t GetStarvedCount() const { return mStarvedCount; }
  int32_t GetInitializeCount() const { return mInitializeCount; }
  int32_t GetTearDownCount() const { return mTearDownCount; }
  NimUIWindow* GetFrameWindow() const { return mFrameWindow; }

 private:
  struct Item {
    enum class Kind { kEvent, kKey, kQuit, kEndLoop } kind = Kind::kEvent;
    uint64_t serial = 0;
    NimUIKeyRecord key;
  };
  enum class Outcome { kGoOn, kEndLoop, kQuit };

  void Enqueue(const Item& item);
  bool TryTake(Item* item);
  Outcome Handle(const Item& item, bool mainLoop, int32_t* dispatched);

  mutable std::mutex mLock;
  std::condition_variable mWake;
  std::deque<Item> mQueue;
  NimUIWindow* mFrameWindow = nullptr;
  std::u16string mTitle;
  int32_t mInitializeCount = 0;
  int32_t mTearDownCount = 0;
  int32_t mStarvedCount = 0;
};

class NimUITestCursorImp : public NimUICursorImp {
 public:
  void CreateFromImage(NimUIDrawingImage* image, int32_t, int32_t) override { mImage = image; }
  void LoadStandard(int32_t number) override { mStandard = number; }
  void Apply() override;

  // The standard number of the cursor applied last (0 when none or an image cursor).
  static int32_t GetAppliedStandard();

 private:
  NimUIDrawingImage* mImage = nullptr;
  int32_t mStandard = 0;
};

// The monitors the test sets up; one 1920 x 1080 monitor with a 40-pixel task bar at the bottom
// until a test says otherwise (Install sets that again).
class NimUITestScreenImp : public NimUIScreenImp {
 public:
  std::vector<NimUIMonitor> GetMonitors() const override;
  NimUIPoint GetCursorPosition() const override;

  static void SetMonitors(const std::vector<NimUIMonitor>& monitors);
  // Monitors whose work areas are their whole rectangles, but the first one's, which is given.
  static void SetMonitors(const std::vector<NimUIRect>& monitors, const NimUIRect& firstWorkArea);
  static void SetCursorPosition(const NimUIPoint& point);
  static void Reset();
};

class NimUITestDragManagerImp : public NimUIDragManagerImp {
 public:
  explicit NimUITestDragManagerImp(NimUIDragManager* manager) : NimUIDragManagerImp(manager) {}
  void RegisterPane(NimUIPane* pane) override { mRegistered.insert(pane); }
  void RevokePane(NimUIPane* pane) override { mRegistered.erase(pane); }
  bool IsRegistered(NimUIPane* pane) const { return mRegistered.count(pane) != 0; }

 private:
  std::set<NimUIPane*> mRegistered;
};
