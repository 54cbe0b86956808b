/*
 * Runs the program's message loop, carries posted events to the user-interface thread, and routes
 * activation, focus, key and mouse input to windows and panes. A posted event waits in mPending
 * while the platform side gets only its serial, with which DispatchPostedEvent takes it out again.
 * mPendingLock guards that queue and the serial counter; the other state has no lock. The window
 * and pane under the mouse, the frame window and the modifiers are process-wide variables. Their
 * pointers own nothing, so ForgetPane and ForgetWindow must be called for whatever goes away.
 */
#include "gui/core/NimUIApplication.h"

#include <thread>
#include <utility>
#include <vector>

#include "gui/core/NimUIApplicationImp.h"
#include "gui/core/NimUIImpFactory.h"
#include "gui/cursor/NimUICursorManager.h"
#include "gui/desktop/NimUIDesktop.h"
#include "gui/desktop/NimUIDocument.h"
#include "gui/dragdrop/NimUIPointerMimeData.h"
#include "gui/dragdrop/NimUITransferImpFactory.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"

using NimSys::FourCharCode;

namespace {
NimUIApplication* gApplication = nullptr;
NimUIPane* gPaneUnderMouse = nullptr;
NimUIWindow* gWindowUnderMouse = nullptr;
// The main frame window the program registered; it goes with the windows.
NimUIWindow* gFrameWindow = nullptr;
uint32_t gModifiers = 0;

// Returns a reference so that the constructor can overwrite the id; the first call fills it with
// the calling thread.
std::thread::id& MainThreadId() {
  static std::thread::id id = std::this_thread::get_id();
  return id;
}
// Recorded while the program starts, before any user code could start a thread.
[[maybe_unused]] const std::thread::id gStartThread = MainThreadId();
}  // namespace

bool NimUIIsMainThread() { return std::this_thread::get_id() == MainThreadId(); }

NimUIApplication::NimUIApplication()
    : mRunState(0),
      mInitialized(false),
      mStartedHere(false),
      mActive(false),
      mQuitting(false),
      mDefaultCursor(1),
      mNextSerial(1),
      mActiveWindow(nullptr),
      mTargetPane(nullptr) {
  // Set before the platform side is built, so that code run by the factory already passes
  // NimUIIsMainThread. Get, in contrast, does not return this object until the factory is done.
  MainThreadId() = std::this_thread::get_id();
  mImp.reset(NimUIImpFactory::Get()->CreateApplicationImp(this));
  gApplication = this;
}

NimUIApplication::~NimUIApplication() {
  // Cleared first, so that a withdrawal made while the members go returns before it touches the
  // queue's lock. A newer application that has taken the place is left alone.
  if (gApplication == this) gApplication = nullptr;
  mImp.reset();
  std::lock_guard<std::mutex> lock(mPendingLock);
  mPending.clear();
}

NimUIApplication* NimUIApplication::Get() { return gApplication; }

bool NimUIApplication::ListenToMessage(NimSys::Broadcaster*, uint32_t, NimSys::BroadcastParameter*) { return true; }

void NimUIApplication::Run() {
  mStartedHere = false;
  if (!mInitialized) {
    mImp->Initialize();
    NimUICursorManager::Get()->RegisterCursorTable(nullptr);
    NimUIRegisterMimeType(NimUIPointerMimeDataBase::kMimeType);
    mInitialized = true;
    mStartedHere = true;
  }
  // Both side chains are linked before WillRun and unlinked after DidRun, so commanders added to
  // them are in the target chain during both hooks.
  AppendToTargetChain(&mFirstSideChain);
  AppendToTargetChain(&mSecondSideChain);
  WillRun();
  mRunState = 1;
  AddToSideChain(NimUIDesktop::AddUse());
  mImp->Run();
  // Cleared before the remaining events run, so they see IsQuitting as false.
  mQuitting = false;
  NimUIDesktop::RemoveUse();
  // Events posted until now still run, oldest first; the wake-ups the loop did not fetch find
  // nothing later.
  for (;;) {
    uint64_t serial = 0;
    {
      // The lock covers only the look at the front: DispatchPostedEvent takes the same lock, which
      // cannot be taken twice by one thread. Events posted by a callable during this loop join the
      // queue and run too, so it ends only once nothing more is posted.
      std::lock_guard<std::mutex> lock(mPendingLock);
      if (mPending.empty()) break;
      serial = mPending.front()->GetSerial();
    }
    DispatchPostedEvent(serial);
  }
  mRunState = 2;
  DidRun();
  mSecondSideChain.RemoveFromChain();
  mFirstSideChain.RemoveFromChain();
  if (mStartedHere) TearDown();
}

bool NimUIApplication::Quit() {
  if (!CanQuit()) return false;
  mImp->Quit();
  return true;
}

void NimUIApplication::TearDown() {
  // Makes a second call harmless, and also a call before the first Run.
  if (!mInitialized) return;
  mImp->TearDown();
  while (NimUIWindowList::CountWindows() > 0) {
    // The first window is fetched anew each round, because deleting one changes the list.
    NimUIWindow* first = NimUIWindowList::GetWindowAt(0);
    const size_t before = NimUIWindowList::CountWindows();
    delete first;
    // A window that did not leave the list would be deleted again.
    if (NimUIWindowList::CountWindows() >= before) break;
  }
  mInitialized = false;
}

void NimUIApplication::PostEvent(NimUIEvent* event, NimUIPostEvent::Callable callable, const void* receiver) {
  uint64_t serial = 0;
  {
    std::lock_guard<std::mutex> lock(mPendingLock);
    // Serial and place in the queue are taken under one lock, so the list is in serial order
    // whichever threads post.
    serial = mNextSerial++;
    mPending.push_back(std::make_unique<NimUIPostEvent>(event, std::move(callable), receiver, serial));
  }
  // Called after the event is queued, so the wake-up can find it, and outside the lock, which
  // dispatching needs.
  mImp->PostEvent(serial);
}

bool NimUIApplication::DispatchPostedEvent(uint64_t serial) {
  std::unique_ptr<NimUIPostEvent> posted;
  {
    std::lock_guard<std::mutex> lock(mPendingLock);
    for (auto it = mPending.begin(); it != mPending.end(); ++it) {
      if ((*it)->GetSerial() == serial) {
        // Taken out under the lock but run outside it, so the callable may post or withdraw
        // events. A withdrawal no longer finds this event; it lives until the function returns.
        posted = std::move(*it);
        mPending.erase(it);
        break;
      }
    }
  }
  if (posted == nullptr) return false;
  NimUIPostEvent::Callable callable = posted->GetCallable();
  if (callable) callable(posted->GetEvent());
  return true;
}

void NimUIApplication::DispatchNow(NimUIEvent* event, const NimUIPostEvent::Callable& callable) {
  std::unique_ptr<NimUIEvent> owned(event);
  if (callable) callable(owned.get());
}

void NimUIApplication::WithdrawPostedEvents(const void* receiver) {
  NimUIApplication* application = gApplication;
  // Events posted without a receiver carry null, so withdrawing for null would drop all of those.
  if (application == nullptr || receiver == nullptr) return;
  std::vector<std::unique_ptr<NimUIPostEvent>> withdrawn;
  {
    std::lock_guard<std::mutex> lock(application->mPendingLock);
    for (auto it = application->mPending.begin(); it != application->mPending.end();) {
      if ((*it)->GetReceiver() == receiver) {
        withdrawn.push_back(std::move(*it));
        it = application->mPending.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The events are deleted outside the lock: a destructor of theirs may post again.
}

void NimUIApplication::ProcessPendingEvents() {
  if (mImp != nullptr) mImp->ProcessPendingEvents();
}

size_t NimUIApplication::CountPendingEvents() const {
  std::lock_guard<std::mutex> lock(mPendingLock);
  return mPending.size();
}

void NimUIApplication::RegisterWindow(NimUIWindow* window) {
  gFrameWindow = window;
  mImp->RegisterWindow(window);
}

NimUIWindow* NimUIApplication::GetFrameWindow() const { return gFrameWindow; }

bool NimUIApplication::HandleEvent(NimUIEvent* event) {
  if (event == nullptr) return false;
  const uint32_t code = event->GetCode();
  if (code == FourCharCode("acta")) {
    Activate();
  } else if (code == FourCharCode("daca")) {
    Deactivated();
    mActive = false;
  } else if (code == FourCharCode("actw") || code == FourCharCode("dacw")) {
    auto* windowEvent = dynamic_cast<NimUIPointerEvent<NimUIWindow>*>(event);
    if (windowEvent == nullptr) return false;
    NimUIWindow* window = windowEvent->GetPointer();
    // A deactivation clears the record only for the window that holds it. If B is activated before
    // A's deactivation arrives, B stays active. The pointer may be null here, unlike in the focus
    // events below.
    if (code == FourCharCode("actw")) {
      mActiveWindow = window;
    } else if (mActiveWindow == window) {
      mActiveWindow = nullptr;
    }
    NimUIWindowList::WindowActivationChanged(windowEvent);
    if (window != nullptr) window->HandleEvent(event);
  } else if (code == FourCharCode("foin") || code == FourCharCode("foou")) {
    auto* paneEvent = dynamic_cast<NimUIPointerEvent<NimUIPane>*>(event);
    if (paneEvent == nullptr || paneEvent->GetPointer() == nullptr) return false;
    NimUIPane* pane = paneEvent->GetPointer();
    if (code == FourCharCode("foin")) {
      // Recorded before the window and the pane hear of it, so their handlers already find the new
      // target.
      mTargetPane = pane;
      if (pane->GetWindow() != nullptr) pane->GetWindow()->HandleEvent(event);
    } else if (mTargetPane == pane) {
      // A late focus-out of a pane that no longer holds the focus must not clear the new holder.
      mTargetPane = nullptr;
    }
    pane->HandleEvent(event);
  } else {
    return false;
  }
  return true;
}

void NimUIApplication::Activate() {
  mActive = true;
  for (NimUIWindow* window : NimUIWindowList::GetWindows()) {
    if (window->IsBlocked()) {
      // Sent straight to each blocked window with no window in it, which leaves mActiveWindow as
      // it is.
      NimUIPointerEvent<NimUIWindow> event(FourCharCode("actw"), nullptr);
      window->HandleEvent(&event);
    }
  }
  Activated();
}

void NimUIApplication::OnBlocked() {
  for (NimUIWindow* window : NimUIWindowList::GetWindows()) window->Block();
}

void NimUIApplication::OnUnblocked() {
  ClearInactive();
  for (NimUIWindow* window : NimUIWindowList::GetWindows()) {
    // Windows that are not blocked are skipped, since one may have been opened after OnBlocked
    // ran.
    if (window->IsBlocked()) window->Unblock();
  }
}

bool NimUIApplication::ObeyCommand(const NimUICommand& command) {
  // The command counts as obeyed even when no document or window results, as with the default
  // NewDocument.
  if (command.code != FourCharCode("newd")) return false;
  NimUIDocument* document = NewDocument();
  NimUIWindow* window = document != nullptr ? document->MakeWindow() : nullptr;
  if (window != nullptr) window->Show(0);
  return true;
}

bool NimUIApplication::UpdateMenuItem(NimUIMenuItem* item) {
  const uint32_t command = item->GetCommand();
  // Claimed without enabling it, so the item keeps the state it came with.
  if (command == FourCharCode("abou")) return true;
  if (command == FourCharCode("newd")) {
    item->Enable();
    return true;
  }
  return false;
}

bool NimUIApplication::TranslateAccelerator(const NimUIKeyRecord& key) {
  NimUIMenuBar* bar = NimUIMenuBar::GetCurrent();
  if (bar == nullptr) return false;
  NimUIMenuItem* item = bar->FindShortcutItem(key.keyCode, key.modifiers);
  if (item == nullptr) return false;
  // As before a menu opens: the item's state is decided afresh, and a disabled item is not run.
  if (item->GetMenu() != nullptr) item->GetMenu()->UpdateItems();
  if (item->IsEnabled()) item->Choose();
  // Choosing may have moved the focus: the key goes to whoever holds it now.
  if (mTargetPane != nullptr) HandleKeyDown(key);
  return true;
}

bool NimUIApplication::HandleKeyDown(const NimUIKeyRecord& key) {
  // The space bar is kept as a modifier of its own. Only the first press of a held key is
  // announced, but repeats are still dispatched as keys. The bit must be set before
  // PropagateModifiers, which takes it from gModifiers and not from its argument.
  if (key.keyCode == kNimUIKeySpace && (gModifiers & kNimUIModifierSpace) == 0) {
    gModifiers |= kNimUIModifierSpace;
    PropagateModifiers(key.modifiers);
  }
  return DispatchKey(key);
}

bool NimUIApplication::HandleKeyUp(const NimUIKeyRecord& key) {
  if (key.keyCode == kNimUIKeySpace && (gModifiers & kNimUIModifierSpace) != 0) {
    gModifiers &= ~kNimUIModifierSpace;
    PropagateModifiers(key.modifiers);
  }
  return false;
}

bool NimUIApplication::PropagateModifiers(uint32_t modifiers) {
  // Keeps the recorded space bit and takes all other bits from the caller. With space held and
  // only shift passed in, the result is shift and space; a space bit in the argument is ignored.
  gModifiers = (gModifiers & kNimUIModifierSpace) | (modifiers & ~kNimUIModifierSpace);
  // Offers the change to the pane under the mouse and then to its parents until one accepts it.
  // The record is updated even when there is no such pane.
  for (NimUIPane* pane = gPaneUnderMouse; pane != nullptr; pane = pane->GetSuperPane()) {
    if (pane->ModifiersChanged(gModifiers)) return true;
  }
  return false;
}

bool NimUIApplication::TrackMouse(const NimUIMouseRecord& move) { return Track(move, false); }

bool NimUIApplication::TrackMouseButtonDown(const NimUIMouseRecord& move) { return Track(move, true); }

// Compares the pane under the point with the last one and reports the difference. The result is
// false on every path, so a move is never claimed here.
bool NimUIApplication::Track(const NimUIMouseRecord& move, bool buttonDown) {
  const uint8_t held = buttonDown ? 1 : 0;
  NimUIWindow* window = NimUIWindowList::FindWindowAtPoint(static_cast<int32_t>(move.v), static_cast<int32_t>(move.h));
  if (window == nullptr) {
    if (gPaneUnderMouse != nullptr) gPaneUnderMouse->DispatchMouseExit(held, move.modifiers);
    if (gWindowUnderMouse != nullptr) gWindowUnderMouse->MouseExited(held, move.modifiers);
    // With a button held, the cursor stays as it is when the mouse leaves the windows.
    if (!buttonDown) ResetCursor();
    gPaneUnderMouse = nullptr;
    gWindowUnderMouse = nullptr;
    return false;
  }
  const NimUIPoint local = window->GlobalToContent(NimUIPoint{move.v, move.h});
  NimUIPane* pane = window->GetRootPane() != nullptr ? window->GetRootPane()->FindSubPaneAt(local) : nullptr;
  if (pane == gPaneUnderMouse) return false;
  // The order is old pane out, new pane in, old window out, new window in. The records change only
  // afterwards, so handlers asking for the pane or window under the mouse still get the old one.
  if (gPaneUnderMouse != nullptr) gPaneUnderMouse->DispatchMouseExit(held, move.modifiers);
  if (pane != nullptr) pane->DispatchMouseEnter(held, move.modifiers);
  if (window != gWindowUnderMouse) {
    if (gWindowUnderMouse != nullptr) gWindowUnderMouse->MouseExited(held, move.modifiers);
    window->MouseEntered(held, move.modifiers);
  }
  gPaneUnderMouse = pane;
  gWindowUnderMouse = window;
  return false;
}

void NimUIApplication::ResetCursor() { NimUICursorManager::Get()->SetCursorByID(mDefaultCursor); }

NimSys::NoxPreferencesGroupRef NimUIApplication::GetPrefsGroup() {
  NimSys::NoxPreferencesGroupRef root = NimSys::GetUserPreferencesRootGroup();
  if (!root) return NimSys::NoxPreferencesGroupRef();
  return root->GetOrCreateGroup("NimUIPreferences");
}

NimUIPane* NimUIApplication::GetPaneUnderMouse() { return gPaneUnderMouse; }

NimUIWindow* NimUIApplication::GetWindowUnderMouse() { return gWindowUnderMouse; }

// Only compares the address and sends no exit, so it can be called while the pane is being
// destroyed.
void NimUIApplication::ForgetPane(NimUIPane* pane) {
  if (gPaneUnderMouse == pane) gPaneUnderMouse = nullptr;
}

void NimUIApplication::ForgetWindow(NimUIWindow* window) {
  // One window can be both under the mouse and the main frame, so both records are checked.
  if (gWindowUnderMouse == window) gWindowUnderMouse = nullptr;
  if (gFrameWindow == window) gFrameWindow = nullptr;
}

uint32_t NimUIApplication::GetModifiers() { return gModifiers; }
