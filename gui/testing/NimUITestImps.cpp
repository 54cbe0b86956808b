/*
 * Simulates the windowing system in memory: focus, window activation, the event queue, the cursor
 * and the monitors. Process-wide pointers name the focused control and the active windows, and
 * changes to them are reported through the application, or straight to the target when there is
 * none. Posted events, keys, quits and loop ends share one locked queue. Run, RunNested,
 * PumpEvents and ProcessPendingEvents all drain it through Handle but differ in when they stop.
 */
#include "gui/testing/NimUITestImps.h"

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/pane/NimUIPane.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestWindowMoves.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// The imps' destructors reset these pointers when they name the dying object, and send no event
// for it.
NimUITestPaneImp* gFocusedImp = nullptr;
NimUITestWindowImp* gActiveWindowImp = nullptr;
// Document windows are children of the frame: the frame keeps its active child while a floating
// palette is in front.
NimUITestWindowImp* gActiveDocumentImp = nullptr;
int32_t gAppliedStandard = 0;

// Calls the handler directly rather than queueing, so handlers run before the focus change returns
// and may move the focus themselves.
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

// A control starts enabled but hidden, and its best size follows its text until SetBestSize is
// called.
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

// Taking a focus already held, or giving up one not held, sends nothing. The pointer changes
// before the old holder is told, so HasFocus is already false for it inside its own focus-out
// handler.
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

void NimUITestPaneImp::GetBestRect(NimUIRect* rect) const {
  // A size from SetBestSize wins over the text, even one of 0 by 0.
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

// The frame adds 1 on each side and 20 more at the top: content 100, 50, 300, 400 (top, left,
// bottom, right) has the frame 79, 49, 301, 401. SetFrameRect takes off the same amounts, so the
// two must change together.
NimUIRect NimUITestWindowImp::GetFrameRect() const {
  return NimUIRect{mContent.top - 21, mContent.left - 1, mContent.bottom + 1, mContent.right + 1};
}

void NimUITestWindowImp::SetFrameRect(const NimUIRect& rect) {
  SetContentRect(NimUIRect{rect.top + 21, rect.left + 1, rect.bottom - 1, rect.right - 1});
}

void NimUITestWindowImp::SetContentRect(const NimUIRect& rect) {
  const bool moved = rect != mContent;
  mContent = rect;
  // Comes after mContent is stored, so code reached from here reads the new rectangle. A change of
  // size alone counts too; setting the same rectangle again reports nothing.
  if (moved) NimUITestWindowMoves::WindowMoved(GetWindow());
}

void NimUITestWindowImp::Hide() {
  mVisible = false;
  if (gActiveWindowImp == this) Deactivate();
}

// Hide checks that this window is the active one before calling. No other window takes its place,
// so GetActive gives null until the next Activate.
void NimUITestWindowImp::Deactivate() {
  gActiveWindowImp = nullptr;
  if (gActiveDocumentImp == this) gActiveDocumentImp = nullptr;
  SendWindowEvent(FourCharCode("dacw"), GetWindow());
}

// The pointers change before either event goes out, and the previous window hears first. When a
// palette comes to the front, gActiveDocumentImp stays, so the document is sent "dacw" and yet
// still answers true to IsActive.
void NimUITestWindowImp::Activate() {
  if (gActiveWindowImp == this) return;
  NimUITestWindowImp* previous = gActiveWindowImp;
  gActiveWindowImp = this;
  if ((mAttributes & 0xF) == 1) gActiveDocumentImp = this;
  if (previous != nullptr) SendWindowEvent(FourCharCode("dacw"), previous->GetWindow());
  SendWindowEvent(FourCharCode("actw"), GetWindow());
}

bool NimUITestWindowImp::IsActive() const {
  // Only the low four bits choose the pointer: attributes 0x21 count as a document's, 0x12 do not.
  if ((mAttributes & 0xF) == 1) return gActiveDocumentImp == this;
  return gActiveWindowImp == this;
}

bool NimUITestWindowImp::ContainsScreenPoint(int32_t v, int32_t h) const { return GetFrameRect().Contains(v, h); }

NimUITestWindowImp* NimUITestWindowImp::GetActive() { return gActiveWindowImp; }

// The lock lets other threads post, and the notify wakes a Run that waits on an empty queue.
void NimUITestApplicationImp::Enqueue(const Item& item) {
  std::lock_guard<std::mutex> lock(mLock);
  mQueue.push_back(item);
  mWake.notify_all();
}

// Does not wait: false means the queue was empty and the item is untouched.
bool NimUITestApplicationImp::TryTake(Item* item) {
  std::lock_guard<std::mutex> lock(mLock);
  if (mQueue.empty()) return false;
  *item = mQueue.front();
  mQueue.pop_front();
  return true;
}

// Handles one item with the queue unlocked. A quit or a loop end is only reported, and the caller
// decides what it stops. The counter may be null and rises only for events that
// DispatchPostedEvent accepts, not for keys.
NimUITestApplicationImp::Outcome NimUITestApplicationImp::Handle(const Item& item, bool mainLoop, int32_t* dispatched) {
  NimUIApplication* application = GetApplication();
  switch (item.kind) {
    case Item::Kind::kEvent:
      if (application->DispatchPostedEvent(item.serial) && dispatched != nullptr) ++*dispatched;
      break;
    case Item::Kind::kKey:
      // A nested modal loop skips the accelerators, so its keys go straight to key handling. A key
      // used as an accelerator gives neither a key down nor a key up.
      if (!mainLoop || !application->TranslateAccelerator(item.key)) {
        application->HandleKeyDown(item.key);
        application->HandleKeyUp(item.key);
      }
      break;
    case Item::Kind::kQuit:
      return Outcome::kQuit;
    case Item::Kind::kEndLoop:
      return Outcome::kEndLoop;
  }
  return Outcome::kGoOn;
}

int32_t NimUITestApplicationImp::Run() {
  NimUIApplication* application = GetApplication();
  for (;;) {
    Item item;
    {
      // The lock ends with this block, before Handle runs: a handler may enqueue again, and a
      // std::mutex cannot be locked twice by one thread.
      std::unique_lock<std::mutex> lock(mLock);
      mWake.wait(lock, [this] { return !mQueue.empty(); });
      item = mQueue.front();
      mQueue.pop_front();
    }
    // An end with no modal loop running has no loop to end.
    if (Handle(item, true, nullptr) == Outcome::kQuit) {
      application->QuitReached();
      return 0;
    }
    // A nested loop may have taken the quit item during Handle; without this check Run would go on
    // waiting for an item that is gone.
    if (application->IsQuitting()) return 0;
  }
}

int32_t NimUITestApplicationImp::RunNested(NimUIWindow* window) {
  NimUIApplication* application = GetApplication();
  // Control comes back after every item and every answer: a quit reached in a loop nested in
  // this one ends this one too.
  while (!application->IsQuitting()) {
    Item item;
    // Queued items go first, so the effects of one answer are handled before the next is played.
    // With neither items nor answers left the loop could wait forever, so it counts a starved run
    // and gives -1.
    if (!TryTake(&item)) {
      if (NimUITestAnswerer::PlayNext(window)) continue;
      ++mStarvedCount;
      return -1;
    }
    const Outcome outcome = Handle(item, false, nullptr);
    if (outcome == Outcome::kQuit) application->QuitReached();
    if (outcome == Outcome::kEndLoop) return 0;
  }
  return 0;
}

void NimUITestApplicationImp::Quit() {
  Item item;
  item.kind = Item::Kind::kQuit;
  Enqueue(item);
}

void NimUITestApplicationImp::PostEvent(uint64_t serial) {
  Item item;
  item.serial = serial;
  Enqueue(item);
}

void NimUITestApplicationImp::QueueKey(const NimUIKeyRecord& key) {
  Item item;
  item.kind = Item::Kind::kKey;
  item.key = key;
  Enqueue(item);
}

void NimUITestApplicationImp::QueueEndLoop() {
  Item item;
  item.kind = Item::Kind::kEndLoop;
  Enqueue(item);
}

// Drains the queue without waiting. Two dispatched events and a key give 2. Quit and loop end
// items are taken out as well, but stop nothing here.
int32_t NimUITestApplicationImp::PumpEvents() {
  int32_t dispatched = 0;
  Item item;
  while (TryTake(&item)) Handle(item, true, &dispatched);
  return dispatched;
}

void NimUITestApplicationImp::ProcessPendingEvents() {
  for (;;) {
    Item item;
    {
      std::lock_guard<std::mutex> lock(mLock);
      if (mQueue.empty()) return;
      // Looks before taking: a quit or a loop end stays at the front for the loop that must act on
      // it, and everything queued behind it waits too.
      const Item::Kind kind = mQueue.front().kind;
      if (kind == Item::Kind::kQuit || kind == Item::Kind::kEndLoop) return;
      item = mQueue.front();
      mQueue.pop_front();
    }
    Handle(item, true, nullptr);
  }
}

size_t NimUITestApplicationImp::CountQueued() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mQueue.size();
}

void NimUITestCursorImp::Apply() { gAppliedStandard = mStandard; }

int32_t NimUITestCursorImp::GetAppliedStandard() { return gAppliedStandard; }

namespace {
std::vector<NimUIMonitor> gMonitors;
NimUIPoint gCursor;
}  // namespace

std::vector<NimUIMonitor> NimUITestScreenImp::GetMonitors() const { return gMonitors; }

NimUIPoint NimUITestScreenImp::GetCursorPosition() const { return gCursor; }

void NimUITestScreenImp::SetMonitors(const std::vector<NimUIMonitor>& monitors) { gMonitors = monitors; }

// Every monitor but the first has its whole rectangle as work area. With an empty list,
// firstWorkArea is dropped.
void NimUITestScreenImp::SetMonitors(const std::vector<NimUIRect>& monitors, const NimUIRect& firstWorkArea) {
  gMonitors.clear();
  for (const NimUIRect& rect : monitors) gMonitors.push_back(NimUIMonitor{rect, rect});
  if (!gMonitors.empty()) gMonitors.front().workArea = firstWorkArea;
}

void NimUITestScreenImp::SetCursorPosition(const NimUIPoint& point) { gCursor = point; }

void NimUITestScreenImp::Reset() {
  // One monitor 1920 wide and 1080 high, whose lowest 40 rows lie outside the work area.
  SetMonitors({NimUIMonitor{NimUIRect{0, 0, 1080, 1920}, NimUIRect{0, 0, 1040, 1920}}});
  gCursor = NimUIPoint{};
}
