/*
 * Implements a window that stands between a platform imp and a tree of panes. Construction reads a
 * keyed description into title, limits and button IDs, builds and aligns the panes, then may
 * restore saved geometry. Moves and resizes go to the imp first and then through
 * ContentFrameChanged, which reads back the rectangle the imp really has and passes the difference
 * to the resize groups and the root pane. Mouse events are turned into content coordinates and
 * sent down the tree, while keys and focus moves are settled here. Closing goes through
 * AttemptClose, and DeleteLater posts the deletion as an event.
 */
#include "gui/window/NimUIWindow.h"

#include <algorithm>

#include "gui/alignment/PaneEdgeAligner.h"
#include "gui/core/NimUIApplication.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/core/NimUIImpFactory.h"
#include "gui/desktop/NimUIDesktop.h"
#include "gui/desktop/NimUIDocument.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/pane/NimUIButtonRole.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/pane/NimUITextSelectable.h"
#include "gui/screen/NimUIScreens.h"
#include "gui/text/NimUIStrings.h"
#include "gui/tracker/ClickAndHoldHelper.h"
#include "gui/window/NimUIWindowImp.h"
#include "gui/window/NimUIWindowList.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"

using NimSys::FourCharCode;

namespace {
// Builds a hit by hand, so that a key reaches a button through the button's own hit action.
void Press(NimUIPane* button, uint32_t modifiers) {
  NimUIHitRecord hit;
  hit.item = 0;
  hit.modifiers = modifiers;
  button->DoHitAction(hit);
}

// Takes the bytes from the highest down: 0x76696577 gives 76, 69, 65, 77 and so "view".
// GetPrefsGroup uses the text as a group name.
std::string CodeText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text.push_back(static_cast<char>((code >> shift) & 0xFF));
  return text;
}

// A value of 0 passes untouched, because a folded window has a content width or height of 0. A
// limit of 0 or less does not bind. The maximum is applied last and wins over a larger minimum: 50
// with limits 100 and 80 becomes 100, then 80.
int32_t Clamp(int32_t value, int32_t minimum, int32_t maximum) {
  if (value == 0) return 0;
  if (minimum > 0 && value < minimum) value = minimum;
  if (maximum > 0 && value > maximum) value = maximum;
  return value;
}

// Restores the screen-update flag however the guarded call ends.
class ScreenUpdatesOff {
 public:
  // Keeps the earlier state instead of assuming updates were on, so an inner guard does not switch
  // them on again while an outer one still holds them off.
  ScreenUpdatesOff() : mPrevious(NimUIPane::ScreenUpdatesEnabled()) { NimUIPane::SetScreenUpdates(false); }
  ~ScreenUpdatesOff() { NimUIPane::SetScreenUpdates(mPrevious); }
  // A copy would restore the flag a second time, at the end of its own life.
  ScreenUpdatesOff(const ScreenUpdatesOff&) = delete;
  ScreenUpdatesOff& operator=(const ScreenUpdatesOff&) = delete;

 private:
  bool mPrevious;
};
}  // namespace

NimUIWindow::NimUIWindow(uint32_t attributes, uint32_t windowID, const char* stringCollection,
                         const NimUIDescriptionEntry* description)
    : mStringContext(windowID),
      mStringCollection(stringCollection != nullptr ? stringCollection : ""),
      mAttributes(attributes),
      mWindowID(windowID),
      mAligner(std::make_unique<PaneEdgeAligner>(this)) {
  // The imp must exist before the description is read, as InitFromDescription creates the platform
  // window through it.
  mImp.reset(NimUIImpFactory::Get()->CreateWindowImp(this));
  InitFromDescription(description);
}

// Wraps an imp that exists already and takes ownership of it. No description is read and no root
// pane is built, which is one reason why methods here test mRootPane for null.
NimUIWindow::NimUIWindow(NimUIWindowImp* imp)
    : mStringContext(FourCharCode("null")),
      mWindowID(FourCharCode("null")),
      mAligner(std::make_unique<PaneEdgeAligner>(this)),
      mImp(imp) {}

NimUIWindow::~NimUIWindow() {
  // Leaving the window list and the application comes first, so that code run by the later steps
  // no longer finds this window there.
  NimUIWindowList::RemoveFromWindowList(this);
  NimUIApplication::ForgetWindow(this);
  // A deletion posted by DeleteLater, or any other event bound to this window, must not run on
  // the freed object.
  NimUIApplication::WithdrawPostedEvents(this);
  // A modal window deleted while it is open must not leave the program blocked, nor a loop
  // waiting for it.
  NimUIApplicationModalLoop::WindowGone(this);
  NimUIModalizableObject* blocked = GetBlockedObject();
  if (blocked != nullptr) blocked->EndModal(this);
  if (mDocument != nullptr) {
    NimUIDocument* document = mDocument;
    // Cleared before the call, so that anything the document calls back on this window finds no
    // document.
    mDocument = nullptr;
    document->ForgetWindow(this);
  }
  // Hides through the imp directly: the hooks and menu rebuilds of Hide are not wanted for a
  // window that is being destroyed.
  if (mImp != nullptr) {
    if (mImp->IsVisible()) mImp->Hide();
    mImp->ReleaseWindow();
  }
  // Panes leave their groups as they go; nothing is realigned meanwhile.
  mAligner->SetBusy(true);
  // The aligner and the imp stay alive while the panes are deleted, because ForgetPane uses the
  // aligner and window methods such as IsVisible use the imp without a null test.
  NimUIPaneWindowPane* root = mRootPane;
  delete root;
  mRootPane = nullptr;
  mAligner.reset();
  mFocusedPane = nullptr;
  mClickedPane = nullptr;
  mImp.reset();
}

// The order matters. The string table, context and collection come first because the title and the
// panes are looked up through them, the platform window comes next, then the panes, and the saved
// geometry last because it needs the limits and the root pane.
void NimUIWindow::InitFromDescription(const NimUIDescriptionEntry* description) {
  using NimUIDescription::FindIntegerProperty;
  using NimUIDescription::FindProperty;
  intptr_t value = 0;
  if (FindProperty(0, FourCharCode("strn"), &value, description)) {
    mStringTable = reinterpret_cast<const NimUIIdName*>(value);
  }
  if (FindProperty(0, FourCharCode("ctxt"), &value, description)) {
    mStringContext = static_cast<uint32_t>(value);
    // The context also replaces the window's ID, so saved preferences are filed under the
    // context's code.
    mWindowID = mStringContext;
  }
  if (FindProperty(0, FourCharCode("coll"), &value, description)) {
    const char* name = NimUIDescription::FindIdName(static_cast<uint32_t>(value), mStringTable);
    if (name != nullptr) mStringCollection = name;
  }
  // Without any edge in the description the window is 200 by 200, from 50 to 250. An edge that is
  // given replaces just its own default: a left of 100 alone makes the width 150.
  int32_t left = 50;
  int32_t right = 250;
  int32_t top = 50;
  int32_t bottom = 250;
  FindIntegerProperty(0, FourCharCode("left"), &left, description);
  FindIntegerProperty(0, FourCharCode("righ"), &right, description);
  FindIntegerProperty(0, FourCharCode("top "), &top, description);
  FindIntegerProperty(0, FourCharCode("bott"), &bottom, description);
  FindIntegerProperty(0, FourCharCode("minw"), &mMinWidth, description);
  FindIntegerProperty(0, FourCharCode("minh"), &mMinHeight, description);
  FindIntegerProperty(0, FourCharCode("maxw"), &mMaxWidth, description);
  FindIntegerProperty(0, FourCharCode("maxh"), &mMaxHeight, description);
  mImp->Create(mAttributes, top, left, bottom, right);
  // Read back from the imp, which may have settled on a rectangle other than the one asked for.
  mContentRect = mImp->GetContentRect();

  std::u16string title;
  if (GetTextProperty(description, 0, FourCharCode("titl"), FourCharCode("tits"), FourCharCode("titu"), &title)) {
    SetTitle(title);
  }
  // An ID of 0 means no button. The IDs are stored directly, not through SetDefaultButton and
  // SetCancelButton, because there are no panes to mark yet.
  int32_t button = 0;
  if (FindIntegerProperty(0, FourCharCode("acpt"), &button, description) && button != 0) {
    mDefaultButtonID = static_cast<uint32_t>(button);
  }
  if (FindIntegerProperty(0, FourCharCode("rjct"), &button, description) && button != 0) {
    mCancelButtonID = static_cast<uint32_t>(button);
  }
  BuildContent(description);
  int32_t flag = 0;
  // A floating window hides on close whatever the description says; another window needs a nonzero
  // 'hicl'.
  mHideOnClose = IsFloating() || (FindIntegerProperty(0, FourCharCode("hicl"), &flag, description) && flag != 0);
  if (IsFloating()) mPersistFlags = 0x0101;
  // Read after the floating default, so a 'resl' entry replaces that default, even with 0.
  if (FindIntegerProperty(0, FourCharCode("resl"), &flag, description)) mPersistFlags = static_cast<uint32_t>(flag);
  if ((mPersistFlags & kPersistNever) == 0) RestoreGeometry();
}

void NimUIWindow::BuildContent(const NimUIDescriptionEntry* description) {
  // The variant has to be settled before the panes are built, because GetSpacing derives the
  // window's insets from it.
  mThemeVariant = IsFloating() ? 2 : 0;
  int32_t variant = 0;
  if (NimUIDescription::FindIntegerProperty(0, FourCharCode("thmv"), &variant, description) && variant != 0) {
    mThemeVariant = variant;
  }
  mRootPane = new NimUIPaneWindowPane(this, mContentRect);
  mRootPane->SetTheme(IsDocumentWindow() ? FourCharCode("docu") : FourCharCode("dlog"), nullptr);
  // Clicks and context menus that bubble to the root pane reach the window as broadcasts too.
  mRootPane->AddListener(this);
  NimUIWindowList::AddToWindowList(this);
  mImp->CreateControls();
  intptr_t list = 0;
  if (NimUIDescription::FindProperty(0, FourCharCode("pane"), &list, description)) {
    // Twice the spacing on each side: 10 for the usual spacing of 5, 8 for variant 2 and 6 for
    // variant 3. The right and bottom insets are negated below, so that they too point into the
    // window.
    const int32_t inset = 2 * GetSpacing();
    mRootPane->BuildFromDescription(reinterpret_cast<const NimUIDescriptionEntry*>(list), 0, true,
                                    PaneEdgeAligner::kWindowLeft, inset, PaneEdgeAligner::kWindowTop, inset,
                                    PaneEdgeAligner::kWindowRight, -inset, PaneEdgeAligner::kWindowBottom, -inset);
    JoinWindowEdgeGroups();
  }
  if (description != nullptr) {
    // 'rear' may occur more than once, so the entries are walked one by one rather than looked up
    // by key.
    for (const NimUIDescriptionEntry* entry = description; !NimUIDescription::IsEndEntry(entry);
         entry = NimUIDescription::NextEntry(entry)) {
      if (entry->key == FourCharCode("rear")) AddResizeGroup(static_cast<int32_t>(entry->value));
    }
  }
  mAligner->RealignAll();
  // The alignment placed the window's edges where the panes need them; a content area larger than
  // that is room the window already has, which the groups that follow its edges take as they
  // would take a resize.
  const PaneEdgeGroup* right = mAligner->FindGroup(PaneEdgeAligner::kWindowRight);
  const PaneEdgeGroup* bottom = mAligner->FindGroup(PaneEdgeAligner::kWindowBottom);
  // With a root pane 400 wide and the right edge group at 360, the extra width is 40 and the
  // horizontal resize groups move by 40. A missing edge group gives no extra.
  const int32_t extraWidth = right != nullptr ? mRootPane->GetFrame().Width() - right->GetPosition() : 0;
  const int32_t extraHeight = bottom != nullptr ? mRootPane->GetFrame().Height() - bottom->GetPosition() : 0;
  for (int32_t id : mResizeGroups) {
    PaneEdgeGroup* group = mAligner->FindGroup(id);
    if (group == nullptr) continue;
    const int32_t extra = group->IsHorizontal() ? extraWidth : extraHeight;
    // With no room to spare the group stays where the alignment put it.
    if (extra > 0) mAligner->MoveGroupBy(group, extra);
  }
  // The root pane takes the final size before the window does. ContentFrameChanged then finds both
  // equal, unless the limits change the size, and does not move the resize groups a second time.
  const int32_t width = std::max(mRootPane->GetFrame().Width(), mContentRect.Width());
  const int32_t height = std::max(mRootPane->GetFrame().Height(), mContentRect.Height());
  mRootPane->ResizeFrameTo(width, height);
  SetContentSize(width, height);
  // Sent at the end, so that listeners find the panes built and placed.
  BroadcastMessage(FourCharCode("cwin"), nullptr);
}

// Puts the root pane's own edges into the four window edge groups, so that aligning the panes also
// places the edges of the window.
void NimUIWindow::JoinWindowEdgeGroups() {
  struct Edge {
    int32_t id;
    int32_t kind;
    bool horizontal;
  };
  for (const Edge& edge : {Edge{PaneEdgeAligner::kWindowLeft, PaneEdgeGroup::kLeft, true},
                           Edge{PaneEdgeAligner::kWindowTop, PaneEdgeGroup::kTop, false},
                           Edge{PaneEdgeAligner::kWindowRight, PaneEdgeGroup::kRight, true},
                           Edge{PaneEdgeAligner::kWindowBottom, PaneEdgeGroup::kBottom, false}}) {
    PaneEdgeGroup* group = mAligner->GetOrCreateGroup(edge.id, 0, edge.horizontal);
    // The pane list may have joined the root pane to the group already; the test keeps it from
    // becoming a member twice.
    if (group->FindMember(mRootPane, edge.kind) == nullptr) mAligner->AddMember(group, mRootPane, edge.kind, 0);
  }
}

// An ID listed twice would make its group move twice per resize, by 20 when the window grew by 10.
void NimUIWindow::AddResizeGroup(int32_t groupID) {
  if (std::find(mResizeGroups.begin(), mResizeGroups.end(), groupID) == mResizeGroups.end())
    mResizeGroups.push_back(groupID);
}

bool NimUIWindow::ListenToMessage(NimSys::Broadcaster*, uint32_t, NimSys::BroadcastParameter*) { return true; }

bool NimUIWindow::HandleEvent(NimUIEvent* event) {
  if (event == nullptr) return false;
  const uint32_t code = event->GetCode();
  if (code == FourCharCode("actw")) {
    // Gives the focus back to the pane recorded by the last 'foin' event when the window becomes
    // active again.
    if (mFocusedPane != nullptr) mFocusedPane->TakeFocus();
    if (mRootPane != nullptr) mRootPane->Refresh();
    return true;
  }
  if (code == FourCharCode("dacw")) {
    if (mRootPane != nullptr) mRootPane->Refresh();
    return true;
  }
  if (code == FourCharCode("deld")) {
    // The end of DeleteLater. Nothing may touch a member after this line, so the method returns at
    // once.
    delete this;
    return true;
  }
  if (code == FourCharCode("foin")) {
    auto* paneEvent = dynamic_cast<NimUIPointerEvent<NimUIPane>*>(event);
    if (paneEvent == nullptr) return false;
    // The event may carry a null pane, which clears the record; the broadcast then passes null on
    // to its listeners.
    mFocusedPane = paneEvent->GetPointer();
    NimSys::BroadcastSingleParameter<NimUIPane*> parameter(mFocusedPane);
    return BroadcastMessage(FourCharCode("pgfo"), &parameter);
  }
  return false;
}

// The result is false when the standard size was applied and true when there is none. A width or
// height of 0 counts as none.
bool NimUIWindow::ApplyStandardSize() {
  if (mStandardWidth != 0 && mStandardHeight != 0) {
    SetContentSize(mStandardWidth, mStandardHeight);
    return false;
  }
  return true;
}

void NimUIWindow::HidePlatform() { mImp->Hide(); }

void NimUIWindow::ShowPlatform(int32_t) { mImp->Show(); }

// Ends a modal state in both its forms, the blocked object and the running loop. AttemptClose
// calls this before it hides a window as well, so a dialog that hides on close does not leave the
// program blocked.
bool NimUIWindow::QueryClose() {
  NimUIModalizableObject* blocked = GetBlockedObject();
  if (blocked != nullptr) blocked->EndModal(this);
  NimUIApplicationModalLoop* loop = NimUIApplicationModalLoop::FindRunning(this);
  if (loop != nullptr) loop->End();
  return true;
}

void NimUIWindow::MouseButtonHook(const NimUIMouseRecord&) {}
void NimUIWindow::MouseMoveHook(const NimUIMouseRecord&) {}
void NimUIWindow::MouseEntered(uint8_t, uint32_t) {}
void NimUIWindow::MouseExited(uint8_t, uint32_t) {}
void NimUIWindow::SetupContextMenu(NimUIContextualMenu*, const NimUIPoint&) {}
void NimUIWindow::ExecuteContextMenu(uint32_t) {}

// True means the key is used up, not that something was pressed: a button that is missing, hidden
// or disabled also answers true. An ID of 0 alone gives false.
bool NimUIWindow::HitButton(uint32_t paneID, uint32_t modifiers) {
  if (paneID == 0) return false;
  NimUIPane* pane = mRootPane != nullptr ? mRootPane->FindPaneByID(paneID) : nullptr;
  if (pane != nullptr && pane->IsVisible() && pane->IsEnabled()) Press(pane, modifiers);
  return true;
}

// Kinds 2 to 9 count, both ends included, except for the application's frame window. With no
// application running there is no frame window to exclude.
bool NimUIWindow::IsDialogKind() const {
  const uint32_t kind = GetAttributes() & kKindMask;
  NimUIApplication* application = NimUIApplication::Get();
  return kind >= 2 && kind <= 9 && (application == nullptr || application->GetFrameWindow() != this);
}

// A button named by ID decides alone: if it cannot be used the result is null, and no other button
// is looked for.
NimUIPane* NimUIWindow::FindDefaultButton() const {
  if (mRootPane == nullptr) return nullptr;
  auto usable = [](NimUIPane* pane) { return pane != nullptr && pane->IsVisible() && pane->IsEnabled(); };
  if (mDefaultButtonID != 0) {
    NimUIPane* pane = mRootPane->FindPaneByID(mDefaultButtonID);
    return usable(pane) ? pane : nullptr;
  }
  // A dialog that names no default button but offers a single push button (OK under figures)
  // is answered by Enter as by that button, as a native dialog's lone OK is.
  if (!IsDialogKind()) return nullptr;
  std::vector<NimUIPane*> all;
  mRootPane->CollectSubPanes(all);
  NimUIPane* found = nullptr;
  for (NimUIPane* pane : all) {
    if (pane->GetPaneKind() != FourCharCode("butt") || !usable(pane)) continue;
    // Two usable push buttons leave the choice open, so Enter presses neither.
    if (found != nullptr) return nullptr;
    found = pane;
  }
  return found;
}

// Settles Enter, Escape and Tab in that order and returns false for a key the window has no use
// for. A focused push button comes before the default button.
bool NimUIWindow::HandleKey(const NimUIKeyRecord& key) {
  if (key.modifiers == 0 && (key.keyCode == kNimUIKeyReturn || key.keyCode == kNimUIKeyKeypadEnter)) {
    // Enter on a push button that holds the focus presses that button, as the default button's
    // role goes to a focused push button.
    NimUIApplication* application = NimUIApplication::Get();
    NimUIPane* focused = application != nullptr ? application->GetTargetPane() : nullptr;
    if (focused != nullptr && focused->GetWindow() == this && focused->GetPaneKind() == FourCharCode("butt") &&
        focused->IsVisible() && focused->IsEnabled()) {
      Press(focused, key.modifiers);
      return true;
    }
    // A default button that is hidden or disabled still takes Enter: it presses nothing.
    NimUIPane* button = FindDefaultButton();
    // Without a button to press, Enter is used up if a default button is named and left to others
    // if none is.
    if (button == nullptr) return mDefaultButtonID != 0;
    Press(button, key.modifiers);
    return true;
  }
  if ((key.modifiers == 0 && key.keyCode == kNimUIKeyEscape) ||
      (key.modifiers == kNimUIModifierControl && key.keyCode == 0)) {
    // With a cancel button named, the key is used up even while that button is hidden or disabled,
    // and the window is not closed in its place.
    if (mCancelButtonID != 0) return HitButton(mCancelButtonID, key.modifiers);
    // A dialog, tool or secondary window without a cancel button (an alert with one button, a
    // window of settings or figures) is dismissed by Escape as by its close box; the program's
    // main window, document windows and windows of no kind are not.
    if (key.keyCode != kNimUIKeyEscape || !IsDialogKind()) return false;
    // Set before the attempt, so that code run while closing, such as the hooks in Hide, already
    // sees the dismissal.
    mDismissed = true;
    if (AttemptClose()) {
      DeleteLater();
    } else {
      // A window hidden on close went as well; one that refused stays, and nothing was dismissed.
      mDismissed = !IsVisible();
    }
    return true;
  }
  if (key.keyCode == kNimUIKeyTab && (key.modifiers == 0 || key.modifiers == kNimUIModifierShift)) {
    MoveFocus(key.modifiers == 0);
    return true;
  }
  return false;
}

bool NimUIWindow::ObeyCommand(const NimUICommand& command) {
  if (command.code != FourCharCode("clos") || IsFloating()) return false;
  // File > Close goes where the close box goes: the program's frame window asks the program to
  // quit, every other window closes itself.
  HandleCloseBox();
  return true;
}

// Uses the same test as ObeyCommand. The two must stay in step, or the Close item would be enabled
// for a window that does not obey it.
bool NimUIWindow::UpdateMenuItem(NimUIMenuItem* item) {
  if (item->GetCommand() != FourCharCode("clos") || IsFloating()) return false;
  item->Enable();
  return true;
}

// A floating window stays a target while it is hidden for a time, so its place is kept until it
// returns. Another window must be active and not blocked.
bool NimUIWindow::IsChainTarget() {
  if (IsFloating()) return mImp->IsVisible() || mTemporarilyHidden;
  return mImp->IsActive() && !IsBlocked();
}

void NimUIWindow::OnBlocked() { RefreshDocumentChain(); }

void NimUIWindow::OnUnblocked() {
  ClearInactive();
  RefreshDocumentChain();
}

void NimUIWindow::WindowMenuChanged() {
  NimUIDesktop* desktop = NimUIDesktop::Get();
  if (desktop != nullptr) desktop->RebuildWindowMenu();
}

// Returns early for a visible window, so the hooks run once per real change. Showing also ends the
// dismissed and the temporarily hidden state.
void NimUIWindow::Show(int32_t mode) {
  if (mImp->IsVisible()) return;
  WillShow();
  mTemporarilyHidden = false;
  mDismissed = false;
  // Done while the window is still hidden, so that it first appears at its fitted size and place.
  FitIntoWorkArea();
  ShowPlatform(mode);
  WindowMenuChanged();
  NimUICommander::RebuildWindowBranch();
  DidShow();
}

void NimUIWindow::Hide() {
  // Cleared even when the window is hidden already: an explicit Hide on a temporarily hidden
  // window keeps ShowIfTemporarilyHidden from bringing it back.
  mTemporarilyHidden = false;
  if (!mImp->IsVisible()) return;
  WillHide();
  HidePlatform();
  WindowMenuChanged();
  NimUICommander::RebuildWindowBranch();
  DidHide();
}

void NimUIWindow::HideTemporarily() {
  if (!IsVisible()) return;
  Hide();
  // Must follow Hide, which clears this flag.
  mTemporarilyHidden = true;
}

void NimUIWindow::ShowIfTemporarilyHidden() {
  if (IsVisible() || !mTemporarilyHidden) return;
  mTemporarilyHidden = false;
  Show(0);
}

// Show does nothing for a visible window, while the activation happens in either case.
void NimUIWindow::ShowAndActivate() {
  Show(0);
  mImp->Activate();
}

bool NimUIWindow::IsVisible() const { return mImp->IsVisible(); }

bool NimUIWindow::IsActive() const { return mImp->IsActive(); }

void NimUIWindow::Select() { mImp->Activate(); }

// True means that the caller should now delete the window. False covers a refusal, but also a
// window that was hidden and one whose document was detached. The document is asked first, so its
// refusal leaves a modal state as it was.
bool NimUIWindow::AttemptClose() {
  if (mDocument != nullptr && !mDocument->CanClose(this)) return false;
  if (!QueryClose()) return false;
  if (mHideOnClose) {
    Hide();
    return false;
  }
  if (mDocument == nullptr) return true;
  SetDocument(nullptr);
  return false;
}

// True only when the deletion has been scheduled.
bool NimUIWindow::HandleCloseBox() {
  // Closing the program's frame window asks the program to quit: a program that refuses stays as
  // it is, and one that quits takes its windows along. The frame is never deleted under a
  // running program, which would leave it without a window.
  NimUIApplication* application = NimUIApplication::Get();
  if (application != nullptr && application->GetFrameWindow() == this) {
    application->Quit();
    return false;
  }
  if (!AttemptClose()) return false;
  DeleteLater();
  return true;
}

// Setting the document the window already has detaches it and attaches it again. With null the
// window keeps its last modified mark, as there is no document to read it from.
void NimUIWindow::SetDocument(NimUIDocument* document) {
  NimUIDocument* previous = mDocument;
  if (previous != nullptr) {
    // Cleared before the old document is told, so that calls back into this window do not find it
    // still attached.
    mDocument = nullptr;
    previous->RemoveWindow(this);
    previous->DetachFromSuper();
  }
  mDocument = document;
  if (document != nullptr) {
    document->AddWindow(this);
    const bool modified = document->IsModified();
    // The imp is told only about a change of the mark.
    if (modified != mModified) {
      mModified = modified;
      mImp->SetModified(modified);
    }
  }
  RefreshDocumentChain();
  // Called last, when the window's fields and the command chain already reflect the new document.
  DocumentChanged(document);
}

// Does nothing for a window that is not a chain target, so a background or blocked window does not
// take over the command chain.
void NimUIWindow::RefreshDocumentChain() {
  if (mDocument != nullptr && IsChainTarget()) NimUICommander::ReplaceSideChainCommander(mDocument);
}

// The comparison protects a newer document: one that was replaced earlier cannot clear its
// successor.
void NimUIWindow::ForgetDocument(const NimUIDocument* document) {
  if (mDocument == document) mDocument = nullptr;
}

// Deleting is put off so that a method of this window, or of a pane in it, can return before the
// object goes. The window is hidden and stops listening at once, so it is out of use while the
// event waits.
void NimUIWindow::DeleteLater() {
  if (mDeletePending) return;
  // Two posted events would delete the window twice, so a second request does nothing.
  mDeletePending = true;
  Hide();
  StopListening();
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr) return;
  // The last argument binds the event to this window. If the window is deleted some other way
  // first, the destructor withdraws the event.
  application->PostEvent(
      new NimUIEvent(FourCharCode("deld")), [this](NimUIEvent* event) { HandleEvent(event); }, this);
}

// The old button loses its mark before the new one gets it, so setting the same ID again leaves
// that button marked. An ID of 0 leaves no default button. The ID is kept even when no pane has
// it, because FindDefaultButton looks the pane up when Enter is pressed.
void NimUIWindow::SetDefaultButton(uint32_t paneID) {
  auto mark = [this](uint32_t id, bool on) {
    NimUIPane* pane = (id != 0 && mRootPane != nullptr) ? mRootPane->FindPaneByID(id) : nullptr;
    auto* button = dynamic_cast<NimUIButtonRole*>(pane);
    if (button != nullptr) button->SetDefault(on);
  };
  mark(mDefaultButtonID, false);
  mDefaultButtonID = paneID;
  mark(mDefaultButtonID, true);
}

// Exchanges the marks as SetDefaultButton does. HandleKey looks the pane up by this ID when the
// key comes, so the pane need not exist yet.
void NimUIWindow::SetCancelButton(uint32_t paneID) {
  auto mark = [this](uint32_t id, bool on) {
    NimUIPane* pane = (id != 0 && mRootPane != nullptr) ? mRootPane->FindPaneByID(id) : nullptr;
    auto* button = dynamic_cast<NimUIButtonRole*>(pane);
    if (button != nullptr) button->SetCancel(on);
  };
  mark(mCancelButtonID, false);
  mCancelButtonID = paneID;
  mark(mCancelButtonID, true);
}

void NimUIWindow::SetTitle(const std::u16string& title) {
  if (title == mTitle) return;
  mTitle = title;
  mImp->SetTitle(title);
}

const std::u16string& NimUIWindow::GetMenuTitle() const { return mMenuTitle.empty() ? mTitle : mMenuTitle; }

// Replaces table, context and collection together, so that string lookups resolve against the
// pushed set until PopStringContext restores the old one. Pushes nest, and a null collection
// becomes an empty name.
void NimUIWindow::PushStringContext(uint32_t context, const NimUIIdName* stringTable, const char* collection) {
  mStringContextStack.push_back(StringContext{mStringTable, mStringContext, mStringCollection});
  mStringTable = stringTable;
  mStringContext = context;
  mStringCollection = collection != nullptr ? collection : "";
}

void NimUIWindow::PopStringContext() {
  if (mStringContextStack.empty()) return;
  // A reference into the stack, so the three values must be copied out before the entry is popped.
  const StringContext& last = mStringContextStack.back();
  mStringTable = last.table;
  mStringContext = last.context;
  mStringCollection = last.collection;
  mStringContextStack.pop_back();
}

const char* NimUIWindow::GetStringName(uint32_t id) const { return NimUIDescription::FindIdName(id, mStringTable); }

std::u16string NimUIWindow::GetStringByID(uint32_t id) const {
  return GetLocalizedStringByID(FourCharCode("wind"), mStringContext, id, mStringTable, mStringCollection);
}

std::u16string NimUIWindow::GetStringByName(const std::string& name) const {
  return GetLocalizedString(FourCharCode("wind"), mStringContext, name, mStringCollection);
}

// Tries the resource ID first. An ID that is not among the window's resources falls through to the
// literal name. On false the caller's string is unchanged.
bool NimUIWindow::LookupDescriptionName(const NimUIDescriptionEntry* description, uint32_t ownerID,
                                        uint32_t resourceKey, uint32_t nameKey, std::string* name) const {
  intptr_t value = 0;
  if (NimUIDescription::FindProperty(ownerID, resourceKey, &value, description)) {
    const std::string* found = FindResource(static_cast<uint32_t>(value));
    if (found != nullptr) {
      *name = *found;
      return true;
    }
  }
  if (NimUIDescription::FindProperty(ownerID, nameKey, &value, description) && value != 0) {
    *name = reinterpret_cast<const char*>(value);
    return true;
  }
  return false;
}

// The first key present decides, in the order ID, name, literal text; the later ones are then not
// read. A name or literal that is present but null gives an empty text and true. On false the text
// is unchanged.
bool NimUIWindow::GetTextProperty(const NimUIDescriptionEntry* description, uint32_t ownerID, uint32_t idKey,
                                  uint32_t nameKey, uint32_t textKey, std::u16string* text) const {
  intptr_t value = 0;
  if (NimUIDescription::FindProperty(ownerID, idKey, &value, description)) {
    *text = GetStringByID(static_cast<uint32_t>(value));
    return true;
  }
  if (NimUIDescription::FindProperty(ownerID, nameKey, &value, description)) {
    const char* name = reinterpret_cast<const char*>(value);
    *text = name != nullptr ? GetStringByName(name) : std::u16string();
    return true;
  }
  if (NimUIDescription::FindProperty(ownerID, textKey, &value, description)) {
    const char16_t* literal = reinterpret_cast<const char16_t*>(value);
    *text = literal != nullptr ? std::u16string(literal) : std::u16string();
    return true;
  }
  return false;
}

const std::string* NimUIWindow::FindResource(uint32_t key) const {
  auto found = mResources.find(key);
  return found == mResources.end() ? nullptr : &found->second;
}

NimUIRect NimUIWindow::GetContentRect() const { return mImp->GetContentRect(); }

NimUIRect NimUIWindow::GetFrameRect() const { return mImp->GetFrameRect(); }

// Asks the imp for the rectangle, while GlobalToContent uses the copy kept by ContentFrameChanged.
NimUIPoint NimUIWindow::GetContentOrigin() const {
  const NimUIRect content = mImp->GetContentRect();
  return NimUIPoint{static_cast<double>(content.top), static_cast<double>(content.left)};
}

void NimUIWindow::GetContentSize(int32_t* width, int32_t* height) const {
  const NimUIRect content = mImp->GetContentRect();
  if (width != nullptr) *width = content.Width();
  if (height != nullptr) *height = content.Height();
}

// With the content's top at 100 and left at 50, the screen point v 130, h 70 becomes v 30, h 20.
NimUIPoint NimUIWindow::GlobalToContent(const NimUIPoint& point) const {
  return NimUIPoint{point.v - mContentRect.top, point.h - mContentRect.left};
}

void NimUIWindow::MoveBy(int32_t dh, int32_t dv) {
  NimUIRect moved = mContentRect;
  // The order of the arguments changes here: MoveBy takes the horizontal distance first, Offset
  // the vertical one. MoveBy(10, 5) calls Offset(5, 10).
  moved.Offset(dv, dh);
  mImp->SetContentRect(moved);
  ContentFrameChanged();
}

// Moves the content's top left corner to the point, not the frame's. A fraction in the distance is
// cut off toward zero.
void NimUIWindow::MoveTo(const NimUIPoint& point) {
  const NimUIPoint origin = GetContentOrigin();
  MoveBy(static_cast<int32_t>(point.h - origin.h), static_cast<int32_t>(point.v - origin.v));
}

// Keeps the top left corner and applies the limits to width and height. A size of 0 passes the
// limits, which Shade relies on.
void NimUIWindow::SetContentSize(int32_t width, int32_t height) {
  width = Clamp(width, mMinWidth, mMaxWidth);
  height = Clamp(height, mMinHeight, mMaxHeight);
  const NimUIRect current = mImp->GetContentRect();
  // An unchanged size ends here, without another pass through the panes.
  if (current.Width() == width && current.Height() == height) return;
  NimUIRect sized = current;
  sized.right = sized.left + width;
  sized.bottom = sized.top + height;
  mImp->SetContentRect(sized);
  ContentFrameChanged();
}

// A window below the new minimum grows at once. One above the new maximum keeps its size unless it
// has to grow in the other direction, and is otherwise cut at its next resize.
void NimUIWindow::SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
  mMinWidth = minWidth;
  mMinHeight = minHeight;
  mMaxWidth = maxWidth;
  mMaxHeight = maxHeight;
  int32_t width = 0;
  int32_t height = 0;
  GetContentSize(&width, &height);
  // A folded window measures 0 in its folding direction; raising it to the minimum would unfold
  // it.
  const bool shaded = (mAttributes & kShadesSideways) != 0 ? width == 0 : height == 0;
  if (!shaded && (width < minWidth || height < minHeight)) {
    SetContentSize(std::max(width, minWidth), std::max(height, minHeight));
  }
}

void NimUIWindow::GetSizeLimits(int32_t* minWidth, int32_t* minHeight, int32_t* maxWidth, int32_t* maxHeight) const {
  if (minWidth != nullptr) *minWidth = mMinWidth;
  if (minHeight != nullptr) *minHeight = mMinHeight;
  if (maxWidth != nullptr) *maxWidth = mMaxWidth;
  if (maxHeight != nullptr) *maxHeight = mMaxHeight;
}

void NimUIWindow::SetStandardSize(int32_t width, int32_t height) {
  mStandardWidth = width;
  mStandardHeight = height;
}

// Can make the window smaller as well as larger, unlike GrowToRootPane, which acts only when the
// panes need more room.
void NimUIWindow::FitToRootPane() {
  if (mRootPane == nullptr) return;
  int32_t width = 0;
  int32_t height = 0;
  mRootPane->GetMinimumSize(&width, &height);
  SetContentSize(std::max(width, mMinWidth), std::max(height, mMinHeight));
}

// Has to follow each change of the imp's rectangle made here, as it renews mContentRect, on which
// the mouse coordinates depend.
void NimUIWindow::ContentFrameChanged() {
  mContentRect = mImp->GetContentRect();
  if (mRootPane == nullptr) return;
  int32_t wholeWidth = 0;
  int32_t wholeHeight = 0;
  {
    // The measure object lives for this block alone, so later calls to GetMinimumSize run without
    // it.
    NimUIPaneContaining::WholeContentMeasure whole;
    mRootPane->GetMinimumSize(&wholeWidth, &wholeHeight);
    mNarrowerThanContent = mContentRect.Width() < wholeWidth;
    mLowerThanContent = mContentRect.Height() < wholeHeight;
  }
  // A window shown smaller than what its content asks (cut to the screen's work area) scrolls its
  // content instead of squeezing it below its minimum; a window not shown yet is still being sized
  // to its content. Once on, the root stays ready to scroll: its bars show only while needed.
  if ((mNarrowerThanContent || mLowerThanContent) && mContentRect.Width() > 0 && mContentRect.Height() > 0 &&
      !mRootPane->ScrollsContent() &&
      (mFittingIntoWorkArea || (mImp->IsVisible() && IsCutToWorkArea(wholeWidth, wholeHeight)))) {
    // Switched on before the root pane takes its new frame below, so that it handles that change
    // as a scrolling pane.
    mRootPane->SetScrollsContent(true);
  }
  const NimUIRect& frame = mRootPane->GetFrame();
  if (frame.Width() == mContentRect.Width() && frame.Height() == mContentRect.Height()) {
    // An equal size means that the window has only moved, so the panes need no alignment and no
    // redrawing.
    ScreenUpdatesOff off;
    mRootPane->SetFrame(mContentRect);
    return;
  }
  // A root pane 400 wide in a content area now 450 wide gives 50, and shrinking gives a negative
  // number. Both differences are taken before SetFrameAdjusting, because the frame is a reference
  // to the root pane's own rectangle.
  const int32_t wider = mContentRect.Width() - frame.Width();
  const int32_t higher = mContentRect.Height() - frame.Height();
  for (int32_t id : mResizeGroups) {
    PaneEdgeGroup* group = mAligner->FindGroup(id);
    if (group != nullptr) mAligner->MoveGroupBy(group, group->IsHorizontal() ? wider : higher);
  }
  mRootPane->SetFrameAdjusting(mContentRect);
}

bool NimUIWindow::ContainsScreenPoint(int32_t v, int32_t h) const { return mImp->ContainsScreenPoint(v, h); }

NimUIPane* NimUIWindow::DeepestPaneAt(const NimUIPoint& contentPoint) const {
  return mRootPane != nullptr ? mRootPane->FindSubPaneAt(contentPoint) : nullptr;
}

// The event arrives in screen coordinates; the hook and the panes get a copy in content
// coordinates. The hook sees the press before any pane does.
bool NimUIWindow::DispatchMouseButton(const NimUIMouseRecord& event) {
  NimUIMouseRecord local = event;
  const NimUIPoint point = GlobalToContent(NimUIPoint{event.v, event.h});
  local.v = point.v;
  local.h = point.h;
  MouseButtonHook(local);
  if (mRootPane == nullptr) return false;
  mRootPane->DispatchMouseButton(local, point);
  if (event.button != 0) return false;
  // Looked up after the dispatch, since handling the press may have changed the panes at this
  // point.
  NimUIPane* pane = DeepestPaneAt(point);
  if (event.modifiers == 0 && event.clickCount == 1 && pane != nullptr && pane != mRootPane) {
    // Root coordinates, in which panes keep their root frames, are the event's own.
    ClickAndHoldHelper::Instance()->Start(pane, NimUIPoint{event.v, event.h});
  }
  mClickedPane = pane;
  return false;
}

bool NimUIWindow::DispatchMouseUp(const NimUIMouseRecord& event) {
  // Comes before the release is handed out, so that a pending hold does not start once the button
  // is up.
  ClickAndHoldHelper::Instance()->Cancel();
  NimUIMouseRecord local = event;
  const NimUIPoint point = GlobalToContent(NimUIPoint{event.v, event.h});
  local.v = point.v;
  local.h = point.h;
  MouseButtonHook(local);
  if (mRootPane != nullptr) mRootPane->DispatchMouseButton(local, point);
  // The release of another button leaves the record of the pressed pane alone.
  if (event.button == 0) mClickedPane = nullptr;
  return false;
}

bool NimUIWindow::HandleMouseMoved(const NimUIMouseRecord& event) {
  NimUIMouseRecord local = event;
  const NimUIPoint point = GlobalToContent(NimUIPoint{event.v, event.h});
  local.v = point.v;
  local.h = point.h;
  MouseMoveHook(local);
  if (mRootPane != nullptr) mRootPane->DispatchMouseMove(local, point);
  return false;
}

// Goes from the deepest pane under the pointer toward the root until one takes the event.
bool NimUIWindow::DispatchWheel(const NimUIWheelRecord& event) {
  const NimUIPoint point = GlobalToContent(NimUIPoint{event.v, event.h});
  for (NimUIPane* pane = DeepestPaneAt(point); pane != nullptr; pane = pane->GetSuperPane()) {
    if (pane->MouseWheel(event)) return true;
    if (!pane->WheelScrolls()) continue;
    int32_t stepH = 0;
    int32_t stepV = 0;
    pane->GetScrollSteps(&stepH, &stepV);
    // A positive notch count scrolls by a negative distance: 2 notches at a step of 16 give -32. A
    // pane that did not move, for instance at the end of its range, passes the event to its
    // parent, so an outer pane goes on scrolling.
    const bool moved = event.orientation == 1 ? pane->ScrollImageBy(0, -(event.notches * stepV))
                                              : pane->ScrollImageBy(-(event.notches * stepH), 0);
    if (moved) return true;
  }
  return false;
}

// The pane fills the menu for the given point, while the screen coordinates say where the menu
// opens. An empty menu is not shown, and a result of 0 means that no command is carried out.
uint32_t NimUIWindow::RunContextMenu(NimUIPane* pane, const NimUIPoint& point, int32_t screenV, int32_t screenH) {
  if (pane == nullptr) return 0;
  NimUIContextualMenu menu;
  pane->DispatchSetupContextMenu(&menu, point);
  if (menu.CountItems() == 0) return 0;
  const uint32_t command = menu.Show(screenV, screenH);
  if (command != 0) pane->DispatchExecuteContextMenu(command);
  return command;
}

bool NimUIWindow::TakesFocus(NimUIPane* pane) {
  // The controls a user types into or chooses with; the drop-down choice and the text area answer
  // 'popp' and 'etxt' (the older 'popu' and 'edte' are kept for panes that still answer them). The
  // picture buttons of a tool row ('impb', 'immb') answer Space and Enter, so Tab reaches them too
  // and leaves a list for the tools beside it. A link ('hype') opens by Enter and Space as a GTK
  // link button does, so a keyboard user reaches it where it stands.
  static const uint32_t kTabStopKinds[] = {
      FourCharCode("ctab"), FourCharCode("butt"), FourCharCode("popu"), FourCharCode("popp"), FourCharCode("slid"),
      FourCharCode("chck"), FourCharCode("nter"), FourCharCode("edte"), FourCharCode("etxt"), FourCharCode("cbox"),
      FourCharCode("impb"), FourCharCode("immb"), FourCharCode("radi"), FourCharCode("hype")};
  const uint32_t kind = pane->GetPaneKind();
  // Focus flags make a pane of any kind a candidate, listed or not.
  return pane->GetFocusFlags() != 0 ||
         std::find(std::begin(kTabStopKinds), std::end(kTabStopKinds), kind) != std::end(kTabStopKinds);
}

bool NimUIWindow::IsTabStop(NimUIPane* pane) {
  if (!TakesFocus(pane) || !pane->IsVisible() || !pane->IsEnabled()) return false;
  // Of a radio group only the button that is on is a tab stop: the group is one stop.
  auto* radio = pane->GetPaneKind() == FourCharCode("radi") ? dynamic_cast<NimUIPaneRadioButton*>(pane) : nullptr;
  // Focus flags override the rule for radio buttons, so a flagged button is a stop even while it
  // is off.
  return radio == nullptr || radio->IsSelected() || pane->GetFocusFlags() != 0;
}

// Walks up from the pane that has the focus, so a container answers true when any pane inside it
// holds the focus.
bool NimUIWindow::HoldsFocus(const NimUIPane* pane) {
  NimUIApplication* application = NimUIApplication::Get();
  for (NimUIPane* walk = application != nullptr ? application->GetTargetPane() : nullptr; walk != nullptr;
       walk = walk->GetSuperPane()) {
    if (walk == pane) return true;
  }
  return false;
}

// The pane itself is a candidate along with its sub-panes. When no stop is found the focus stays
// where it is.
bool NimUIWindow::FocusFirstStop(NimUIPane* pane) {
  std::vector<NimUIPane*> panes{pane};
  pane->CollectSubPanes(panes);
  std::vector<NimUIPane*> stops;
  for (NimUIPane* candidate : panes) {
    if (IsTabStop(candidate)) stops.push_back(candidate);
  }
  if (stops.empty()) return false;
  // The stable sort keeps the collected order of panes that CompareTabOrder does not tell apart.
  std::stable_sort(stops.begin(), stops.end(), CompareTabOrder);
  stops.front()->TakeFocus();
  return true;
}

void NimUIWindow::MoveFocus(bool forward) {
  if (mRootPane == nullptr) return;
  std::vector<NimUIPane*> all;
  all.push_back(mRootPane);
  mRootPane->CollectSubPanes(all);
  std::vector<NimUIPane*> stops;
  for (NimUIPane* pane : all) {
    if (IsTabStop(pane)) stops.push_back(pane);
  }
  if (stops.empty()) return;
  std::stable_sort(stops.begin(), stops.end(), CompareTabOrder);
  NimUIApplication* application = NimUIApplication::Get();
  NimUIPane* focused = application != nullptr ? application->GetTargetPane() : nullptr;
  const int32_t count = static_cast<int32_t>(stops.size());
  // When the focus is on no stop, the move goes to the first one, in either direction.
  int32_t index = 0;
  auto found = std::find(stops.begin(), stops.end(), focused);
  if (found != stops.end()) {
    const int32_t current = static_cast<int32_t>(found - stops.begin());
    // The added count makes up for the negative remainder C++ gives below zero. With 4 stops,
    // going back from 0 gives -1, then 3, and going forward from 3 gives 0.
    index = ((current + (forward ? 1 : -1)) % count + count) % count;
  }
  NimUIPane* next = stops[static_cast<size_t>(index)];
  next->TakeFocus();
  // Text is selected on a move by Tab; FocusFirstStop makes no such call.
  auto* selectable = dynamic_cast<NimUITextSelectable*>(next);
  if (selectable != nullptr) selectable->SelectText(0, -1);
}

// Compares the two chains of parents from the root down, and the first level with different frames
// decides. Panes thus stay together with their container instead of mixing with a neighbour's
// panes at the same height.
bool NimUIWindow::CompareTabOrder(NimUIPane* a, NimUIPane* b) {
  auto chainOf = [](NimUIPane* pane) {
    std::vector<NimUIPane*> chain;
    for (NimUIPane* walk = pane; walk != nullptr; walk = walk->GetSuperPane()) chain.push_back(walk);
    std::reverse(chain.begin(), chain.end());
    return chain;
  };
  const std::vector<NimUIPane*> chainA = chainOf(a);
  const std::vector<NimUIPane*> chainB = chainOf(b);
  const size_t levels = std::min(chainA.size(), chainB.size());
  for (size_t level = 0; level < levels; ++level) {
    const NimUIRect& frameA = chainA[level]->GetFrame();
    const NimUIRect& frameB = chainB[level]->GetFrame();
    // Skips the ancestors both panes share, and different panes that cover the same rectangle.
    if (frameA == frameB) continue;
    // The sum of top and bottom stands for the middle without halving. Frames from 10 to 30 and
    // from 12 to 28 both give 40, so they form one row and the left edge decides. The wider type
    // keeps the sum from overflowing.
    const int64_t middleA = static_cast<int64_t>(frameA.top) + frameA.bottom;
    const int64_t middleB = static_cast<int64_t>(frameB.top) + frameB.bottom;
    if (middleA != middleB) return middleA < middleB;
    return frameA.left < frameB.left;
  }
  // Reached when the frames agree as deep as the shorter chain goes, as for a container and a pane
  // inside it; neither then comes first.
  return false;
}

// Drops the window's pointers to a pane that goes away, so that focus and click handling do not
// reach a deleted pane. The aligner is tested because the destructor releases it before the window
// is gone.
void NimUIWindow::ForgetPane(NimUIPane* pane) {
  if (mFocusedPane == pane) mFocusedPane = nullptr;
  if (mClickedPane == pane) mClickedPane = nullptr;
  if (mAligner != nullptr) mAligner->RemovePane(pane);
}

int32_t NimUIWindow::GetSpacing() const {
  if (mThemeVariant == 2) return 4;
  if (mThemeVariant == 3) return 3;
  return 5;
}

// Steps down from the user's preferences to a group named after the window's ID. With findOnly
// nothing is created, and a missing level gives an empty reference, as later levels pass an empty
// parent through.
NimSys::NoxPreferencesGroupRef NimUIWindow::GetPrefsGroup(bool findOnly) {
  using Ref = NimSys::NoxPreferencesGroupRef;
  auto level = [findOnly](const Ref& parent, const std::string& name) {
    if (!parent) return Ref();
    return findOnly ? parent->GetGroup(name) : parent->GetOrCreateGroup(name);
  };
  Ref root = NimSys::GetUserPreferencesRootGroup();
  if (!root) return Ref();
  Ref group = level(level(level(root, "NimUIPreferences"), "Windows"), CodeText(mWindowID));
  // With this bit set, windows of the same ID share one group; otherwise they are told apart by an
  // instance number.
  if (!group || (mPersistFlags & 0x0001) != 0) return group;
  int32_t instance = NimUIWindowList::CountWindowsWithContext(this);
  // A window not in the list yet has to count itself: with a count of 1 it becomes instance 2.
  if (!NimUIWindowList::Contains(this)) ++instance;
  Ref numbered = findOnly ? group->GetGroup(instance) : group->GetOrCreateGroup(instance);
  // When reading, an instance without a group of its own starts from the first one's values. When
  // writing, the numbered group has been created above.
  if (!numbered && findOnly) numbered = group->GetGroup(1);
  return numbered;
}

void NimUIWindow::Shade() {
  // Folding a folded window again would overwrite the remembered size with 0.
  if (IsShaded()) return;
  int32_t width = 0;
  int32_t height = 0;
  GetContentSize(&width, &height);
  if ((mAttributes & kShadesSideways) != 0) {
    // Only the folded direction is remembered. A window of 300 by 200 that folds upward remembers
    // 200 and becomes 300 by 0.
    mRememberedSize = width;
    SetContentSize(0, height);
  } else {
    mRememberedSize = height;
    SetContentSize(width, 0);
  }
}

// No flag is kept: the state is read from the content size, so any resize to or from 0 changes it.
bool NimUIWindow::IsShaded() const {
  int32_t width = 0;
  int32_t height = 0;
  GetContentSize(&width, &height);
  return ((mAttributes & kShadesSideways) != 0 ? width : height) == 0;
}

void NimUIWindow::CenterOn(const NimUIWindow* other) {
  const NimUIRect reference = other != nullptr ? other->GetFrameRect() : NimUIScreens::GetWorkArea(-3);
  NimUIRect frame = mImp->GetFrameRect();
  // A third of the spare height goes above the window and half of the spare width to its left. In
  // a reference of 1200 by 900 at the origin, a frame of 400 by 300 lands at left 400, top 200.
  // Neither coordinate goes below 0.
  const int32_t top = std::max(0, reference.top + (reference.Height() - frame.Height()) / 3);
  const int32_t left = std::max(0, reference.left + (reference.Width() - frame.Width()) / 2);
  frame.Offset(top - frame.top, left - frame.left);
  mImp->SetFrameRect(frame);
  ContentFrameChanged();
}

// Corrects a planned move in place and returns whether it had to. At least 10 pixels stay in reach
// at the left or right, and the top stays between the area's top and 20 pixels above its bottom.
// With the right edge at 1000 and a frame at left 1200, a move of 0 becomes -210.
bool NimUIWindow::ConstrainOffsetToScreen(int32_t* dh, int32_t* dv) const {
  const NimUIRect screen = NimUIScreens::GetWorkArea(-2);
  const NimUIRect frame = mImp->GetFrameRect();
  const int32_t oldH = *dh;
  const int32_t oldV = *dv;
  if (frame.left + *dh > screen.right - 10) {
    *dh = screen.right - 10 - frame.left;
  } else if (frame.right + *dh < screen.left + 10) {
    *dh = screen.left + 10 - frame.right;
  }
  if (frame.top + *dv < screen.top) {
    *dv = screen.top - frame.top;
  } else if (frame.top + *dv > screen.bottom - 20) {
    *dv = screen.bottom - 20 - frame.top;
  }
  return *dh != oldH || *dv != oldV;
}

bool NimUIWindow::PersistenceAllowed() const {
  return (mPersistFlags & (kPersistByID | kPersistSize | kPersistOn)) != 0;
}

// Hands the growing to FitIntoWorkArea, so that the new size also respects the room on the screen.
void NimUIWindow::GrowToRootPane() {
  if (mRootPane == nullptr) return;
  int32_t width = 0;
  int32_t height = 0;
  mRootPane->GetMinimumSize(&width, &height);
  const NimUIRect content = mImp->GetContentRect();
  if (width > content.Width() || height > content.Height()) FitIntoWorkArea();
}

NimUIRect NimUIWindow::WorkAreaUnder(const NimUIRect& frame) {
  // The work area of the monitor the window stands on: the one under its middle, or for a window
  // larger than its monitor the one under its top left corner. A window placed off every monitor
  // (a floating window restored beyond the screen's edge) is left where it was put.
  const double middleV = (static_cast<double>(frame.top) + frame.bottom) / 2;
  const double middleH = (static_cast<double>(frame.left) + frame.right) / 2;
  NimUIRect area;
  // The second pass runs only if the middle found no monitor, and it accepts only a monitor
  // smaller than the window.
  for (int pass = 0; pass < 2 && area.IsEmpty(); ++pass) {
    const double v = pass == 0 ? middleV : frame.top;
    const double h = pass == 0 ? middleH : frame.left;
    for (int32_t monitor = 0; monitor < 16 && area.IsEmpty(); ++monitor) {
      const NimUIRect screen = NimUIScreens::GetScreenRect(monitor);
      // The first empty rectangle marks the end of the monitors. An empty result in the end means
      // no monitor was found, and the callers then leave the window as it is.
      if (screen.IsEmpty()) break;
      const bool larger = frame.Width() > screen.Width() || frame.Height() > screen.Height();
      if (screen.top <= v && v <= screen.bottom && screen.left <= h && h <= screen.right && (pass == 0 || larger)) {
        area = NimUIScreens::GetWorkArea(monitor);
      }
    }
  }
  return area;
}

// Tells a window the screen has no room for from one that was merely made small. With content 500
// wide in a frame of 510 and panes asking for 900, the frame would need 910: that is cut in an
// area 800 wide, but not in one 1000 wide.
bool NimUIWindow::IsCutToWorkArea(int32_t width, int32_t height) const {
  const NimUIRect frame = mImp->GetFrameRect();
  const NimUIRect content = mImp->GetContentRect();
  const NimUIRect area = WorkAreaUnder(frame);
  if (area.Width() <= 0 || area.Height() <= 0) return false;
  return (content.Width() < width && frame.Width() + (width - content.Width()) > area.Width()) ||
         (content.Height() < height && frame.Height() + (height - content.Height()) > area.Height());
}

void NimUIWindow::FitIntoWorkArea() {
  NimUIRect frame = mImp->GetFrameRect();
  const NimUIRect area = WorkAreaUnder(frame);
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const NimUIRect content = mImp->GetContentRect();
  int32_t width = content.Width();
  int32_t height = content.Height();
  // A window shows its panes at their minimum size at least, as far as the screen has room.
  if (mRootPane != nullptr && width > 0 && height > 0) {
    int32_t rootWidth = 0;
    int32_t rootHeight = 0;
    mRootPane->GetMinimumSize(&rootWidth, &rootHeight);
    width = std::max(width, rootWidth);
    // The height is asked for at the widened width, as wrapped content may need less height in a
    // wider window.
    height = std::max({height, rootHeight, mRootPane->GetHeightForWidthOrNone(width)});
  }
  // The border counts against the room: a frame of 510 around content of 500 in an area 800 wide
  // leaves 790 for the content.
  width = std::min(width, area.Width() - (frame.Width() - content.Width()));
  height = std::min(height, area.Height() - (frame.Height() - content.Height()));
  if (width > 0 && height > 0 && (width != content.Width() || height != content.Height())) {
    // The window's own minimum gives way to the screen.
    mMinWidth = std::min(mMinWidth, width);
    mMinHeight = std::min(mMinHeight, height);
    // Tells ContentFrameChanged that the size is final although the window may still be hidden, as
    // Show calls this before the platform shows it. Content that does not fit then starts to
    // scroll.
    mFittingIntoWorkArea = true;
    SetContentSize(width, height);
    mFittingIntoWorkArea = false;
    // The resize changed the frame, and the shift below must start from the new one.
    frame = mImp->GetFrameRect();
  }
  int32_t dh = 0;
  int32_t dv = 0;
  // The right edge is brought in first and the left edge checked after, so the left edge wins when
  // both cannot fit. In an area from 0 to 800, a frame from 100 to 950 gets -150, which would put
  // its left at -50, so the shift becomes -100. Bottom and top work the same way.
  if (frame.right > area.right) dh = area.right - frame.right;
  if (frame.left + dh < area.left) dh = area.left - frame.left;
  if (frame.bottom > area.bottom) dv = area.bottom - frame.bottom;
  if (frame.top + dv < area.top) dv = area.top - frame.top;
  if (dh != 0 || dv != 0) MoveBy(dh, dv);
}

void NimUIWindow::MoveIntoScreen() {
  int32_t dh = 0;
  int32_t dv = 0;
  if (ConstrainOffsetToScreen(&dh, &dv)) MoveBy(dh, dv);
}

// Writes the content's origin, as RestoreGeometry hands it back to MoveTo, which also places the
// content.
void NimUIWindow::SaveGeometry() {
  if (!PersistenceAllowed()) return;
  NimSys::NoxPreferencesGroupRef group = GetPrefsGroup(false);
  if (!group) return;
  if (mRootPane != nullptr) mRootPane->SaveStates();
  const NimUIRect content = mImp->GetContentRect();
  group->SetInteger("OriginX", content.left);
  group->SetInteger("OriginY", content.top);
  const bool shaded = IsShaded();
  if ((mPersistFlags & kPersistSize) != 0) {
    const bool sideways = (mAttributes & kShadesSideways) != 0;
    // The folded direction is saved at its remembered size instead of 0; the fold itself is stored
    // in "WindowShaded".
    group->SetInteger("Width", shaded && sideways ? mRememberedSize : content.Width());
    group->SetInteger("Height", shaded && !sideways ? mRememberedSize : content.Height());
  }
  group->SetBool("Visible", mImp->IsVisible());
  group->SetBool("WindowShaded", shaded);
  DidSaveGeometry();
}

// Looks the group up without creating one, so a window that was never saved returns false and
// keeps its described geometry.
bool NimUIWindow::RestoreGeometry() {
  if (!PersistenceAllowed()) return false;
  NimSys::NoxPreferencesGroupRef group = GetPrefsGroup(true);
  if (!group) return false;
  MoveTo(
      NimUIPoint{static_cast<double>(group->GetInteger("OriginY")), static_cast<double>(group->GetInteger("OriginX"))});
  // A group that holds no size yet (the window's first start) leaves the window at its size: a
  // size of 0 would fold the window up.
  const int32_t width = group->GetInteger("Width");
  const int32_t height = group->GetInteger("Height");
  if ((mPersistFlags & kPersistSize) != 0 && (width != 0 || height != 0)) SetContentSize(width, height);
  // The screens may have changed since the values were saved, so the window is brought back within
  // reach, at its restored size.
  MoveIntoScreen();
  // Fold and visibility are restored for floating windows alone. The fold follows the size, so
  // that Shade remembers the restored size, and comes before Show, so that the window appears
  // folded.
  if (IsFloating()) {
    if (group->GetBool("WindowShaded")) Shade();
    if (group->GetBool("Visible")) {
      Show(0);
    } else {
      Hide();
    }
  }
  // Panes restore their states after the window has its size, so later alignment from this restore
  // does not disturb them.
  if (mRootPane != nullptr) mRootPane->RestoreStates();
  DidRestoreGeometry();
  return true;
}

// Reads from a group the caller supplies, in its "Geometry" subgroup, with the keys "X" and "Y"
// for the position. The persistence flags are not consulted, a window of any kind may be folded,
// and neither visibility nor pane states are touched.
bool NimUIWindow::RestoreGeometryFrom(const NimSys::NoxPreferencesGroupRef& group) {
  if (!group) return false;
  NimSys::NoxPreferencesGroupRef geometry = group->GetGroup("Geometry");
  if (!geometry) return false;
  MoveTo(NimUIPoint{static_cast<double>(geometry->GetInteger("Y")), static_cast<double>(geometry->GetInteger("X"))});
  SetContentSize(geometry->GetInteger("Width"), geometry->GetInteger("Height"));
  if (geometry->GetBool("WindowShaded")) Shade();
  MoveIntoScreen();
  return true;
}
