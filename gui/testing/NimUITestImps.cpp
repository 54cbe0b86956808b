#include "gui/testing/NimUITestImps.h"

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/pane/NimUIPane.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
NimUITestPaneImp* gFocusedImp = nullptr;
NimUITestWindowImp* gActiveWindowImp = nullptr;
// Document windows are children of the frame: the frame keeps its active child while a floating
// palette is in front.
NimUITestWindowImp* gActiveDocumentImp = nullptr;
int32_t gAppliedStandard = 0;

void SendPaneEvent(uint32_t code, NimUIPane* pane) {
  NimUIPointerEvent<NimUIPane> event(code, pane);
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr) {
    application->HandleEvent(&event);
  } else {
    pane->HandleEvent(&event);
  }
}

void SendWindowEvent(uint32_t code, NimUIWindow* window) {
  NimUIApplication* application = NimUIApplication::Get();
  NimUIPointerEvent<NimUIWindow> event(code, window);
  if (application != nullptr) {
    application->HandleEvent(&event);
  } else {
    window->HandleEvent(&event);
  }
}
}  // namespace

NimUITestPaneImp::NimUITestPaneImp(NimUIPane* pane)
    : NimUIPaneImp(pane),
      mEnabled(true),
      mVisible(false),
      mDestroyed(false),
      mHasBestSize(false),
      mBestWidth(0),
      mBestHeight(0),
      mAttachCount(0),
      mInvalidateCount(0),
      mPaintCount(0),
      mBoundsCount(0),
      mDetachCount(0) {}

NimUITestPaneImp::~NimUITestPaneImp() {
  if (gFocusedImp == this) gFocusedImp = nullptr;
}

void NimUITestPaneImp::SetFocus(bool take) {
  if (take) {
    if (gFocusedImp == this) return;
    NimUITestPaneImp* previous = gFocusedImp;
    gFocusedImp = this;
    if (previous != nullptr) SendPaneEvent(FourCharCode("foou"), previous->GetPane());
    // The focus-out may have moved the focus on again; only a control that still holds it
    // reports gaining it.
    if (gFocusedImp == this) SendPaneEvent(FourCharCode("foin"), GetPane());
    return;
  }
  if (gFocusedImp != this) return;
  gFocusedImp = nullptr;
  SendPaneEvent(FourCharCode("foou"), GetPane());
}

bool NimUITestPaneImp::HasFocus() const { return gFocusedImp == this; }

NimUITestPaneImp* NimUITestPaneImp::GetFocused() { return gFocusedImp; }

void NimUITestPaneImp::GetBestRect(NimUIRect* rect) const {
  if (mHasBestSize) {
    *rect = NimUIRect{0, 0, mBestHeight, mBestWidth};
    return;
  }
  if (mText.empty()) {
    *rect = NimUIRect{};
    return;
  }
  *rect = NimUIRect{0, 0, kTextHeight, static_cast<int32_t>(mText.size()) * kCharWidth};
}

void NimUITestPaneImp::SetBestSize(int32_t width, int32_t height) {
  mHasBestSize = true;
  mBestWidth = width;
  mBestHeight = height;
}

NimUITestWindowImp::~NimUITestWindowImp() {
  if (gActiveWindowImp == this) gActiveWindowImp = nullptr;
  if (gActiveDocumentImp == this) gActiveDocumentImp = nullptr;
}

void NimUITestWindowImp::Create(uint32_t attributes, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  mAttributes = attributes;
  mContent = NimUIRect{top, left, bottom, right};
  mCreated = true;
}

NimUIRect NimUITestWindowImp::GetFrameRect() const {
  return NimUIRect{mContent.top - 21, mContent.left - 1, mContent.bottom + 1, mContent.right + 1};
}

void NimUITestWindowImp::SetFrameRect(const NimUIRect& rect) {
  mContent = NimUIRect{rect.top + 21, rect.left + 1, rect.bottom - 1, rect.right - 1};
}

void NimUITestWindowImp::Hide() {
  mVisible = false;
  if (gActiveWindowImp == this) Deactivate();
}

void NimUITestWindowImp::Deactivate() {
  gActiveWindowImp = nullptr;
  if (gActiveDocumentImp == this) gActiveDocumentImp = nullptr;
  SendWindowEvent(FourCharCode("dacw"), GetWindow());
}

void NimUITestWindowImp::Activate() {
  if (gActiveWindowImp == this) return;
  NimUITestWindowImp* previous = gActiveWindowImp;
  gActiveWindowImp = this;
  if ((mAttributes & 0xF) == 1) gActiveDocumentImp = this;
  if (previous != nullptr) SendWindowEvent(FourCharCode("dacw"), previous->GetWindow());
  SendWindowEvent(FourCharCode("actw"), GetWindow());
}

bool NimUITestWindowImp::IsActive() const {
  if ((mAttributes & 0xF) == 1) return gActiveDocumentImp == this;
  return gActiveWindowImp == this;
}

bool NimUITestWindowImp::ContainsScreenPoint(int32_t v, int32_t h) const { return GetFrameRect().Contains(v, h); }

NimUITestWindowImp* NimUITestWindowImp::GetActive() { return gActiveWindowImp; }

int32_t NimUITestApplicationImp::Run() {
  for (;;) {
    uint64_t serial = 0;
    {
      std::unique_lock<std::mutex> lock(mLock);
      mWake.wait(lock, [this] { return mQuit || !mQueue.empty(); });
      if (mQuit) {
        mQuit = false;
        return 0;
      }
      serial = mQueue.front();
      mQueue.pop_front();
    }
    GetApplication()->DispatchPostedEvent(serial);
  }
}

void NimUITestApplicationImp::Quit() {
  std::lock_guard<std::mutex> lock(mLock);
  mQuit = true;
  mWake.notify_all();
}

void NimUITestApplicationImp::PostEvent(uint64_t serial) {
  std::lock_guard<std::mutex> lock(mLock);
  mQueue.push_back(serial);
  mWake.notify_all();
}

int32_t NimUITestApplicationImp::PumpEvents() {
  int32_t dispatched = 0;
  for (;;) {
    uint64_t serial = 0;
    {
      std::lock_guard<std::mutex> lock(mLock);
      if (mQueue.empty()) return dispatched;
      serial = mQueue.front();
      mQueue.pop_front();
    }
    if (GetApplication()->DispatchPostedEvent(serial)) ++dispatched;
  }
}

size_t NimUITestApplicationImp::CountQueued() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mQueue.size();
}

void NimUITestCursorImp::Apply() { gAppliedStandard = mStandard; }

int32_t NimUITestCursorImp::GetAppliedStandard() { return gAppliedStandard; }

namespace {
std::vector<NimUIRect> gMonitors;
NimUIRect gWorkArea;
NimUIPoint gCursor;
}  // namespace

int32_t NimUITestScreenImp::CountMonitors() const { return static_cast<int32_t>(gMonitors.size()); }

NimUIRect NimUITestScreenImp::GetMonitorRect(int32_t index) const {
  if (index < 0 || index >= CountMonitors()) return NimUIRect{};
  return gMonitors[static_cast<size_t>(index)];
}

NimUIRect NimUITestScreenImp::GetScreenSize() const {
  const NimUIRect first = GetMonitorRect(0);
  return NimUIRect{0, 0, first.Height(), first.Width()};
}

NimUIRect NimUITestScreenImp::GetSystemWorkArea() const { return gWorkArea; }

NimUIPoint NimUITestScreenImp::GetCursorPosition() const { return gCursor; }

void NimUITestScreenImp::SetMonitors(const std::vector<NimUIRect>& monitors, const NimUIRect& workArea) {
  gMonitors = monitors;
  gWorkArea = workArea;
}

void NimUITestScreenImp::SetCursorPosition(const NimUIPoint& point) { gCursor = point; }

void NimUITestScreenImp::Reset() {
  SetMonitors({NimUIRect{0, 0, 1080, 1920}}, NimUIRect{0, 0, 1040, 1920});
  gCursor = NimUIPoint{};
}
