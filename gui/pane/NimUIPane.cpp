/*
 * Implements a tree of panes, each of which drives a platform control through its mImp. A pane is
 * built in two steps, constructor and then CompleteConstruction, and until the second it neither
 * places nor repaints its control. Changes of frame, image size or scroll position meet in
 * UpdateGeometry, which derives a pane's rectangles from its super-pane's and then goes on to the
 * sub-panes. Mouse buttons and moves are passed down the tree, while clicks and context menus
 * climb from a pane to the root. A super-pane deletes the sub-panes it still has when it goes.
 */
#include "gui/pane/NimUIPane.h"

#include <algorithm>
#include <stdexcept>

#include "gui/alignment/PaneEdgeAligner.h"
#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/core/NimUIImpFactory.h"
#include "gui/cursor/NimUICursorManager.h"
#include "gui/cursor/NimUIDragManager.h"
#include "gui/layout/NimUILayout.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/pane/NimUIScrollingControl.h"
#include "gui/theme/NimUITheme.h"
#include "gui/tracker/ClickAndHoldHelper.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// Shared by all panes. It only rises, apart from ResetHighestPaneIDSeen, so a newly assigned ID
// lies above the IDs seen since the last reset.
uint32_t gHighestPaneIDSeen = 0;
// One switch for all panes. While it is off, Refresh and RefreshRect drop their requests, and
// turning it on again does not repeat them.
bool gScreenUpdates = true;

// Focus-parent chains are set by callers; a chain that loops back on itself must not hang the
// program.
constexpr int32_t kMaxFocusChain = 1024;

void RaiseHighestPaneID(uint32_t id) {
  if (id > gHighestPaneIDSeen) gHighestPaneIDSeen = id;
}

// Assigned IDs start at kFirstAssignedID even when only lower IDs were seen; from there on each is
// one above the highest.
uint32_t AssignPaneID() {
  const uint32_t next = gHighestPaneIDSeen + 1;
  const uint32_t id = std::max(next, NimUIPane::kFirstAssignedID);
  RaiseHighestPaneID(id);
  return id;
}

// Rectangles that do not meet give an inverted result: left 10 to 20 against left 30 to 40 yields
// left 30, right 20. Callers have to test for emptiness.
NimUIRect Intersect(const NimUIRect& a, const NimUIRect& b) {
  return NimUIRect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                   std::min(a.right, b.right)};
}
}  // namespace

// CompleteConstruction is a separate step because virtual calls inside a constructor do not reach
// a derived class. The super-pane owns the result.
NimUIPane* NimUIPane::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  auto* pane = new NimUIPane(superPane, id, description, nullptr);
  pane->CompleteConstruction();
  return pane;
}

// Each constructor calls this before it uses any other field. An id of 0 asks for an assigned one,
// and mIDAssigned remembers that, since such panes are looked up and saved differently.
void NimUIPane::InitFields(uint32_t id) {
  mIDAssigned = id == 0;
  mPaneID = mIDAssigned ? AssignPaneID() : id;
  mSuperPane = nullptr;
  mMinWidthFloor = 0;
  mMinHeightFloor = 0;
  mHiddenWidth = 0;
  mHiddenHeight = 0;
  mScrollStepH = 10;
  mScrollStepV = 10;
  mScrollUnitH = 1;
  mScrollUnitV = 1;
  mImageFollowsFrame = 1;
  mFlags = 0;
  mTakesMouseInput = false;
  mMouseOnlyInside = true;
  mThemeID = 0;
  mTheme = nullptr;
  mCursorID = 0;
  mShowsToolTip = true;
  mClipped = false;
  mWindow = nullptr;
  mVisible = true;
  // CompleteConstruction turns this on. Until then mouse dispatch passes the pane by and TakeFocus
  // refuses it.
  mEnabled = false;
  mFocusFlags = 0;
  mFocusParent = nullptr;
  mHasFocus = false;
  mAcceptsDrops = false;
  mAutoScrollZone = NimUIRect{10, 10, 10, 10};
  mAutoScrollEnabled = true;
  mWheelScrolls = false;
  mResizing = false;
  mConstructed = false;
  mDeletePending = false;
}

NimUIPane::NimUIPane(const NimUIRect& frame, NimUIPaneImp* imp) : mImp(imp) {
  InitFields(0);
  mRootFrame = frame;
  // The pane's own frame starts at the origin and keeps just the size: a frame with top 20, left
  // 30, bottom 120, right 230 becomes 0, 0, 100, 200.
  mFrame = NimUIRect{0, 0, frame.Height(), frame.Width()};
  mPortFrame = mFrame;
  mImage = mFrame;
  if (mImp == nullptr) mImp = NimUIImpFactory::Get()->CreatePaneImp(this);
}

NimUIPane::NimUIPane(NimUIPane* superPane, const NimUIRect& frame, NimUIPaneImp* imp) : mImp(imp) {
  InitFields(0);
  if (mImp == nullptr) mImp = NimUIImpFactory::Get()->CreatePaneImp(this);
  // The pane joins its super-pane before SetFrame, because UpdateGeometry derives the port and
  // root frames from the super-pane's.
  if (superPane != nullptr) superPane->AddSubPane(this);
  mImage = NimUIRect{0, 0, frame.Height(), frame.Width()};
  SetFrame(frame);
}

NimUIPane::NimUIPane(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description, NimUIPaneImp* imp)
    : mImp(imp) {
  if (superPane == nullptr) {
    // The destructor does not run when a constructor throws, so the imp handed in must be deleted
    // here.
    delete imp;
    throw std::invalid_argument("NimUIPane: a pane built with an id needs a super-pane");
  }
  InitFields(id);
  if (mImp == nullptr) mImp = NimUIImpFactory::Get()->CreatePaneImp(this);
  mFrame = NimUIRect{0, 0, 5, 5};
  // Set ahead of AddSubPane because ReadDescription looks up cursor names and tool tip strings in
  // the window.
  mWindow = superPane->GetWindow();
  ReadDescription(description);
  mPortFrame = mFrame;
  mImage = NimUIRect{0, 0, mFrame.Height(), mFrame.Width()};
  superPane->AddSubPane(this);
  UpdateGeometry();
  // Comes last: the groups start from the unscrolled frame, which needs the super-pane and the
  // port frame that UpdateGeometry has just set.
  ReadEdgeGroups(description);
}

// Enters the pane in an alignment group for each edge whose group number the description gives.
// Without a window, a description or an aligner there is nothing to join.
void NimUIPane::ReadEdgeGroups(const NimUIDescriptionEntry* description) {
  if (mWindow == nullptr || description == nullptr || mWindow->GetEdgeAligner() == nullptr) return;
  PaneEdgeAligner* aligner = mWindow->GetEdgeAligner();
  // A pane constructed with id 0 is looked up under 0 again, not under the number it was assigned.
  const uint32_t id = mIDAssigned ? 0 : mPaneID;
  const int32_t spacing = mWindow->GetSpacing();
  const NimUIRect frame = GetUnscrolledFrame();
  struct Edge {
    uint32_t groupKey;
    uint32_t offsetKey;
    int32_t kind;
    int32_t position;
    int32_t offset;
  };
  // Default offsets point into the pane: a spacing of 8 gives 8 for left and top and -8 for right
  // and bottom. The two right-hand kinds share one offset key.
  const Edge edges[] = {
      {FourCharCode("gidl"), FourCharCode("gofl"), PaneEdgeGroup::kLeft, frame.left, spacing},
      {FourCharCode("gidr"), FourCharCode("gofr"), PaneEdgeGroup::kRight, frame.right, -spacing},
      {FourCharCode("gimr"), FourCharCode("gofr"), PaneEdgeGroup::kMovingRight, frame.right, -spacing},
      {FourCharCode("gidt"), FourCharCode("goft"), PaneEdgeGroup::kTop, frame.top, spacing},
      {FourCharCode("gidb"), FourCharCode("gofb"), PaneEdgeGroup::kBottom, frame.bottom, -spacing}};
  for (const Edge& edge : edges) {
    int32_t group = 0;
    // A missing group number and a 0 both mean that this edge is in no group.
    if (!NimUIDescription::FindIntegerProperty(id, edge.groupKey, &group, description) || group == 0) continue;
    int32_t offset = edge.offset;
    NimUIDescription::FindIntegerProperty(id, edge.offsetKey, &offset, description);
    // Relies on the numbering of the kinds: left and right must not exceed kMovingRight, and top
    // and bottom must lie above it.
    const bool horizontal = edge.kind <= PaneEdgeGroup::kMovingRight;
    aligner->AddMember(aligner->GetOrCreateGroup(group, edge.position, horizontal), this, edge.kind, offset);
  }
}

void NimUIPane::ReadDescription(const NimUIDescriptionEntry* description) {
  using NimUIDescription::FindIntegerProperty;
  using NimUIDescription::FindProperty;
  const uint32_t id = mIDAssigned ? 0 : mPaneID;
  intptr_t value = 0;
  // The value is the address of a caller's pointer variable. It is filled while the constructor
  // still runs, so the caller's pointer is set before CompleteConstruction.
  if (FindProperty(id, FourCharCode("pntr"), &value, description) && value != 0) {
    *reinterpret_cast<NimUIPane**>(value) = this;
  }
  NimUIRect described;
  FindIntegerProperty(id, FourCharCode("left"), &described.left, description);
  FindIntegerProperty(id, FourCharCode("righ"), &described.right, description);
  FindIntegerProperty(id, FourCharCode("top "), &described.top, description);
  FindIntegerProperty(id, FourCharCode("bott"), &described.bottom, description);
  // An inverted rectangle collapses to size 0 instead of giving a negative floor: left 50 and
  // right 40 become 50 and 50.
  if (described.right < described.left) described.right = described.left;
  if (described.bottom < described.top) described.bottom = described.top;
  mMinWidthFloor = described.Width();
  mMinHeightFloor = described.Height();
  mFrame = described;
  // The floor keeps the described size but the frame is at least 5 by 5: a described width of 0
  // leaves mMinWidthFloor at 0 and makes the frame 5 wide.
  mFrame.right = mFrame.left + std::max(5, described.Width());
  mFrame.bottom = mFrame.top + std::max(5, described.Height());

  int32_t integer = 0;
  if (FindIntegerProperty(id, FourCharCode("visi"), &integer, description)) mVisible = integer != 0;
  if (FindIntegerProperty(id, FourCharCode("rear"), &integer, description)) mFlags = static_cast<uint32_t>(integer);
  if (FindIntegerProperty(id, FourCharCode("them"), &integer, description))
    SetTheme(static_cast<uint32_t>(integer), nullptr);
  if (FindIntegerProperty(id, FourCharCode("curs"), &integer, description)) {
    const std::string* name = mWindow != nullptr ? mWindow->FindResource(static_cast<uint32_t>(integer)) : nullptr;
    mCursorID = NimUICursorManager::Get()->GetCursorIDByName(name != nullptr ? *name : std::string(), std::string());
  }
  // Read after the named cursor, so a cursor given by number wins when both are present.
  if (FindIntegerProperty(id, FourCharCode("tcrs"), &integer, description)) mCursorID = integer;
  // The first of the three properties that is present ends the search, even when its text pointer
  // is null; the later ones are then not looked at.
  if (FindProperty(id, FourCharCode("tltp"), &value, description)) {
    if (mWindow != nullptr) mToolTip = mWindow->GetStringByID(static_cast<uint32_t>(value));
    mShowsToolTip = true;
  } else if (FindProperty(id, FourCharCode("tlts"), &value, description)) {
    const char* text = reinterpret_cast<const char*>(value);
    if (text != nullptr) SetToolTipText(std::string(text));
    mShowsToolTip = true;
  } else if (FindProperty(id, FourCharCode("titu"), &value, description)) {
    const char16_t* text = reinterpret_cast<const char16_t*>(value);
    if (text != nullptr) mToolTip = text;
    mShowsToolTip = true;
  }
}

void NimUIPane::CompleteConstruction() {
  // A second call does nothing, so the control is attached once.
  if (mConstructed) return;
  mImp->Attach();
  mImp->SetVisible(mVisible);
  mEnabled = true;
  // Has to be set before UpdateGeometry below, which places the control only for a constructed
  // pane.
  mConstructed = true;
  // A control starts enabled; below a disabled super-pane it must not stay usable.
  if (!IsEnabled()) mImp->SetEnabled(false);
  // An ID given by the caller must count too, or AssignPaneID could hand out the same number
  // later.
  RaiseHighestPaneID(mPaneID);
  // The control was created before the pane's geometry was final; it goes where the pane is.
  if (mWindow != nullptr) UpdateGeometry();
}

namespace {
// Tells whether the frame has room for the minimum size and for the height needed at its present
// width. A pane without height-for-width answers -1, which passes. A frame of 100 by 20 with a
// minimum of 80 by 15 still fails if it needs a height of 30 at width 100.
bool HoldsItsMinimum(NimUIPane* pane) {
  int32_t width = 0;
  int32_t height = 0;
  pane->GetMinimumSize(&width, &height);
  const NimUIRect& frame = pane->GetFrame();
  return width <= frame.Width() && height <= frame.Height() &&
         pane->GetHeightForWidthOrNone(frame.Width()) <= frame.Height();
}
}  // namespace

// First those who may still name the pane are told, then it is hidden, and its mImp goes last
// because the steps before use it. The derived part is already gone, so virtual calls from here
// reach this class's own versions.
NimUIPane::~NimUIPane() {
  ClickAndHoldHelper::PaneGoing(this);
  NimUIApplication::ForgetPane(this);
  if (mWindow != nullptr) mWindow->ForgetPane(this);
  NimUIApplication::WithdrawPostedEvents(this);
  SetAcceptsDrops(false);
  // The pane that started a drag accepts no drops itself, yet the manager names it until the
  // drag ends.
  NimUIDragManager::PaneGoing(this);
  // Also moves the keyboard focus to the root pane when it is on this pane or below it.
  Hide();
  NimUIApplication* application = NimUIApplication::Get();
  // Hiding does not move the focus away from a root pane, and the root can refuse it. If this pane
  // is still the target, the application gets a focus-out event for it.
  if (application != nullptr && application->GetTargetPane() == this) {
    NimUIPointerEvent<NimUIPane> event(FourCharCode("foou"), this);
    application->HandleEvent(&event);
  }
  // Next come the sub-panes. Each one deleted takes itself out of mSubPanes through RemoveSubPane,
  // which is what ends the loop, and that call needs this pane's mImp.
  mImp->DestroyWindow();
  while (!mSubPanes.empty()) delete mSubPanes.back();
  // RemoveSubPane hands this pane to the super-pane's imp, so its own mImp is deleted only
  // afterwards.
  if (mSuperPane != nullptr) mSuperPane->RemoveSubPane(this);
  mLayout.reset();
  delete mImp;
  mImp = nullptr;
}

// Virtual defaults.
uint32_t NimUIPane::GetPaneKind() const { return FourCharCode("pane"); }
void NimUIPane::SetupDrag(NimUIDragStartParameter*) {}
void NimUIPane::DragFinished(int32_t, NimUIPane*) {}
bool NimUIPane::DragEnter(NimUIDragParameter*) { return false; }
bool NimUIPane::DragOver(NimUIDragParameter*) { return false; }
void NimUIPane::DragLeave() {}
bool NimUIPane::Drop(NimUIDropParameter*) { return false; }
void NimUIPane::HandleMessageEvent(void*) {}
void NimUIPane::RestoreState() {}
void NimUIPane::SaveState() {}
void NimUIPane::GeometryUpdated() {}
void NimUIPane::OnEnabled() {}
void NimUIPane::OnDisabled() {}
void NimUIPane::Draw(const NimUIRect& updateRect) { mImp->Paint(updateRect); }
void NimUIPane::PaneIDChanging(uint32_t) {}
bool NimUIPane::ModifiersChanged(uint32_t) { return false; }
bool NimUIPane::MouseWheel(const NimUIWheelRecord&) { return false; }
bool NimUIPane::AutoScroll(const NimUIPoint&) { return false; }
void NimUIPane::WindowActivated(bool) {}
void NimUIPane::ValueEdited() {}
void NimUIPane::ValueAccepted() {}
void NimUIPane::HitAction(const NimUIHitRecord&) {}
void NimUIPane::ClickAction(const NimUIClickRecord&) {}
void NimUIPane::MouseButton(const NimUIMouseRecord&) {}
void NimUIPane::MouseMove(const NimUIMouseRecord&) {}
void NimUIPane::MouseEnter(uint8_t, uint32_t) {}
void NimUIPane::MouseExit(uint8_t, uint32_t) {}
void NimUIPane::FocusGained() {}
void NimUIPane::FocusLost() {}
void NimUIPane::SetupContextMenu(NimUIContextualMenu*, const NimUIPoint&) {}
void NimUIPane::ExecuteContextMenu(uint32_t) {}
NimUIDrawingImage* NimUIPane::CreateDragImage() { return nullptr; }

void NimUIPane::HandleEvent(NimUIEvent* event) {
  if (event == nullptr) return;
  const uint32_t code = event->GetCode();
  if (code == FourCharCode("deld")) {
    // The object is gone after this, so nothing behind the chain of tests may touch a member.
    delete this;
  } else if (code == FourCharCode("foin")) {
    HandleFocusIn();
  } else if (code == FourCharCode("foou")) {
    HandleFocusOut();
  } else if (code == FourCharCode("mese")) {
    // An event with this code but another type gives null here, and HandleMessageEvent is then
    // called with null.
    auto* message = dynamic_cast<NimUIPointerEvent<void>*>(event);
    HandleMessageEvent(message != nullptr ? message->GetPointer() : nullptr);
  }
}

// Takes the layout's minimum plus the insets, or the control's best size when there is no layout,
// and never answers less than the floor. A layout 80 wide with insets of 5 and 5 gives 90; a floor
// of 100 raises that to 100. Either pointer may be null.
void NimUIPane::CalcMinimumSize(int32_t* width, int32_t* height) {
  int32_t w = 0;
  int32_t h = 0;
  if (mLayout != nullptr) {
    mLayout->GetMinimumSize(&w, &h);
    NimUIRect insets;
    GetContentInsets(&insets);
    w += insets.left + insets.right;
    h += insets.top + insets.bottom;
  } else {
    NimUIRect best;
    mImp->GetBestRect(&best);
    w = best.Width();
    h = best.Height();
  }
  if (width != nullptr) *width = std::max(w, mMinWidthFloor);
  if (height != nullptr) *height = std::max(h, mMinHeightFloor);
}

void NimUIPane::GetContentInsets(NimUIRect* insets) { mImp->GetContentInsets(insets); }

bool NimUIPane::HasHeightForWidth() { return mLayout != nullptr && mLayout->HasHeightForWidth(); }

// The layout sees just the width inside the insets, and the insets' height is added back. At width
// 100 with 5 on the left and right it is asked for 90. Without a layout the answer is -1.
int32_t NimUIPane::HeightForWidth(int32_t width) {
  if (mLayout == nullptr) return -1;
  NimUIRect insets;
  GetContentInsets(&insets);
  return mLayout->HeightForWidth(std::max(0, width - insets.left - insets.right)) + insets.top + insets.bottom;
}

void NimUIPane::FrameChanged(int32_t growLeft, int32_t growTop, int32_t growRight, int32_t growBottom, bool) {
  // A pure move needs no layout: moving right by 10 gives growLeft -10 and growRight 10, which add
  // up to 0.
  if (growLeft + growRight != 0 || growTop + growBottom != 0) DoLayout();
}

void NimUIPane::DoLayout() {
  if (mLayout == nullptr) return;
  NimUIRect insets;
  GetContentInsets(&insets);
  // The layout fills the image, not the frame, so a page larger than its frame is laid out at full
  // size. Insets wider than the image still leave 1.
  const int32_t width = std::max(1, mImage.Width() - insets.left - insets.right);
  const int32_t height = std::max(1, mImage.Height() - insets.top - insets.bottom);
  mLayout->SetGeometry(insets.left, insets.top, width, height);
}

namespace {
// Limits a scroll position to the image and rounds it to the unit. With frame 100, image 245 and
// unit 10 the maximum is 145: 47 becomes 50, 43 becomes 40, and 142 becomes 145, because the next
// step, 150, would lie beyond the end. A rest of exactly half a unit rounds down.
int32_t SnapScroll(int32_t position, int32_t frame, int32_t image, uint32_t unit, bool horizontal) {
  const int32_t maximum = image - frame;
  const bool beyond = horizontal ? frame + position >= image : frame + position > image;
  // An image smaller than its frame has a negative maximum and stays at 0.
  if (beyond) return std::max(0, maximum);
  if (position <= 0) return 0;
  if (unit > 1) {
    const int32_t u = static_cast<int32_t>(unit);
    const int32_t rest = position % u;
    if (rest != 0) {
      if (rest > u / 2) return position + u - rest;
      if (position + u - rest > maximum) return maximum;
      return position - rest;
    }
  }
  return position;
}
}  // namespace

// Positions count upwards from 0, while the image stores them negated: scrolling to h 30 puts
// mImage.left at -30. Returns false when the snapped position is the present one, so nothing is
// redrawn.
bool NimUIPane::ScrollImageTo(int32_t h, int32_t v) {
  const int32_t newH = SnapScroll(h, mFrame.Width(), mImage.Width(), mScrollUnitH, true);
  const int32_t newV = SnapScroll(v, mFrame.Height(), mImage.Height(), mScrollUnitV, false);
  if (newH == -mImage.left && newV == -mImage.top) return false;
  const int32_t width = mImage.Width();
  const int32_t height = mImage.Height();
  mImage = NimUIRect{-newV, -newH, -newV + height, -newH + width};
  UpdateGeometry();
  return true;
}

bool NimUIPane::ScrollImageBy(int32_t dh, int32_t dv) { return ScrollImageTo(-mImage.left + dh, -mImage.top + dv); }

void NimUIPane::GetTextInto(std::u16string* text) { mImp->GetText(text); }

// The false for an unchanged text is what keeps SetText from repainting and broadcasting.
bool NimUIPane::ChangeText(const std::u16string& text) {
  std::u16string current;
  mImp->GetText(&current);
  if (current == text) return false;
  mImp->SetText(text);
  return true;
}

void NimUIPane::SetAcceptsDrops(bool accepts) {
  // The destructor calls this with false for each pane; one that takes no drops returns here
  // without asking for the drag manager.
  if (accepts == mAcceptsDrops) return;
  mAcceptsDrops = accepts;
  if (accepts) {
    NimUIDragManager::Get()->RegisterPane(this);
  } else {
    NimUIDragManager::Get()->RevokePane(this);
    NimUIDragManager::Get()->ForgetPane(this);
  }
}

bool NimUIPane::AcceptsDrops() const { return mAcceptsDrops; }

bool NimUIPane::ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) {
  // A parameter that does not hold a single int32_t is ignored, whatever the message.
  auto* value = dynamic_cast<NimSys::BroadcastSingleParameter<int32_t>*>(parameter);
  if (value == nullptr) return true;
  // One axis follows the message; the other is passed its present position, the negated image
  // offset.
  if (message == FourCharCode("scrh")) ScrollImageTo(value->GetValue(), -mImage.top);
  if (message == FourCharCode("scrv")) ScrollImageTo(-mImage.left, value->GetValue());
  return true;
}

void NimUIPane::OnBlocked() {
  if (mWindow != nullptr) mWindow->Block();
}

void NimUIPane::OnUnblocked() {
  ClearInactive();
  if (mWindow != nullptr) mWindow->Unblock();
}

bool NimUIPane::HandleKey(const NimUIKeyRecord& key) {
  // Arrow keys scroll only a pane whose image has a size of its own; one that follows the frame
  // leaves the key to others.
  if (mImageFollowsFrame != 0) return false;
  if ((key.modifiers & 0x8000001Bu) != 0) return false;
  switch (key.keyCode) {
    case kNimUIKeyLeft:
      // The key counts as handled even when the image is already at its end and does not move.
      ScrollImageBy(-mScrollStepH, 0);
      return true;
    case kNimUIKeyRight:
      ScrollImageBy(mScrollStepH, 0);
      return true;
    case kNimUIKeyUp:
      ScrollImageBy(0, -mScrollStepV);
      return true;
    case kNimUIKeyDown:
      ScrollImageBy(0, mScrollStepV);
      return true;
    default:
      return false;
  }
}

// Hierarchy.
void NimUIPane::AddSubPane(NimUIPane* pane) {
  if (pane == nullptr || pane == this) return;
  // Leaving the old super-pane also takes the pane and its branch out of the old window.
  if (pane->mSuperPane != nullptr && pane->mSuperPane != this) pane->mSuperPane->RemoveSubPane(pane);
  if (pane->mSuperPane == this) return;
  if (pane->mWindow != nullptr && pane->mWindow != mWindow) pane->mWindow->ForgetPane(pane);
  // The whole branch changes window, not just the pane handed in.
  std::vector<NimUIPane*> moved{pane};
  pane->CollectSubPanes(moved);
  for (NimUIPane* each : moved) each->SetWindow(mWindow);
  pane->mSuperPane = this;
  mSubPanes.push_back(pane);
  // A pane without a theme ID of its own takes over this pane's theme.
  if (pane->mThemeID == 0) pane->SetTheme(0, mTheme);
  // Whether a pane is usable depends on those above it, so the controls of the branch are set
  // again. A pane still under construction gets this in CompleteConstruction.
  if (pane->mConstructed) pane->ApplyEffectiveEnabled();
}

// Takes the pane out without deleting it, so whoever removed it has to look after it. A pane that
// is not a sub-pane is ignored.
void NimUIPane::RemoveSubPane(NimUIPane* pane) {
  auto found = std::find(mSubPanes.begin(), mSubPanes.end(), pane);
  if (found == mSubPanes.end()) return;
  mSubPanes.erase(found);
  pane->mSuperPane = nullptr;
  if (mWindow != nullptr) {
    std::vector<NimUIPane*> leaving{pane};
    pane->CollectSubPanes(leaving);
    // SetWindow makes the window forget each pane of the branch, so it does not go on naming panes
    // that have left.
    for (NimUIPane* each : leaving) each->SetWindow(nullptr);
  }
  mImp->DetachFromParent(pane);
}

NimUIPane* NimUIPane::GetRootPane() {
  NimUIPane* root = this;
  while (root->mSuperPane != nullptr) root = root->mSuperPane;
  return root;
}

void NimUIPane::SetWindow(NimUIWindow* window) {
  // The old window has to forget the pane before mWindow stops naming that window.
  if (mWindow != nullptr && mWindow != window) mWindow->ForgetPane(this);
  mWindow = window;
}

NimUIPane* NimUIPane::GetSubPane(int32_t index) const {
  if (index < 0 || index >= CountSubPanes()) return nullptr;
  return mSubPanes[static_cast<size_t>(index)];
}

NimUIPane* NimUIPane::FindPaneByID(uint32_t id) const {
  // Direct sub-panes are tried before deeper ones, so with a duplicate ID the nearer pane wins
  // over one inside an earlier branch. The pane itself is not considered.
  for (NimUIPane* pane : mSubPanes) {
    if (pane->mPaneID == id) return pane;
  }
  for (NimUIPane* pane : mSubPanes) {
    NimUIPane* found = pane->FindPaneByID(id);
    if (found != nullptr) return found;
  }
  return nullptr;
}

// Goes depth first, a pane ahead of the panes inside it. Results are appended to found, which is
// not cleared, and the starting pane is left out.
void NimUIPane::FindSubPanesOfKind(uint32_t kind, std::vector<NimUIPane*>& found) const {
  for (NimUIPane* pane : mSubPanes) {
    if (pane->GetPaneKind() == kind) found.push_back(pane);
    pane->FindSubPanesOfKind(kind, found);
  }
}

void NimUIPane::CollectSubPanes(std::vector<NimUIPane*>& found) const {
  for (NimUIPane* pane : mSubPanes) {
    found.push_back(pane);
    pane->CollectSubPanes(found);
  }
}

NimUIPane* NimUIPane::GetNextSibling() const {
  if (mSuperPane == nullptr) return nullptr;
  const auto& siblings = mSuperPane->mSubPanes;
  auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found == siblings.end() || found + 1 == siblings.end()) return nullptr;
  return *(found + 1);
}

void NimUIPane::SetPaneID(uint32_t id) {
  // Runs before the change, so an override can still read the old ID.
  PaneIDChanging(id);
  mPaneID = id;
  // The ID now counts as given by the caller, so SaveStates and RestoreStates include the pane
  // from here on.
  mIDAssigned = false;
  RaiseHighestPaneID(id);
}

// Reserves nothing: two calls in a row can give the same answer. With 120 as the highest ID, a
// candidate of 50 gives 121 and one of 200 stays 200.
uint32_t NimUIPane::NextFreePaneID(uint32_t candidate) { return std::max(candidate, gHighestPaneIDSeen + 1); }

uint32_t NimUIPane::GetHighestPaneIDSeen() { return gHighestPaneIDSeen; }

void NimUIPane::ResetHighestPaneIDSeen() { gHighestPaneIDSeen = 0; }

NimUIPane* NimUIPane::AsPane(NimSys::Broadcaster* broadcaster) { return dynamic_cast<NimUIPane*>(broadcaster); }

// Holds an index into the live list, not a copy: a sub-pane removed during the walk shifts the
// later ones down by one.
NimUIPane::SubPaneIterator::SubPaneIterator(const NimUIPane* pane, uint32_t kind)
    : mPane(pane), mIndex(0), mKind(kind) {
  Settle();
}

NimUIPane* NimUIPane::SubPaneIterator::Current() const {
  return mPane != nullptr ? mPane->GetSubPane(mIndex) : nullptr;
}

void NimUIPane::SubPaneIterator::Next() {
  ++mIndex;
  Settle();
}

// Moves on to the first sub-pane of the wanted kind at or after the index; kind 0 accepts each of
// them. Past the end GetSubPane answers null, which is how Current shows that the walk is over.
void NimUIPane::SubPaneIterator::Settle() {
  if (mPane == nullptr) return;
  while (mIndex < mPane->CountSubPanes() && mKind != 0 && mPane->GetSubPane(mIndex)->GetPaneKind() != mKind) ++mIndex;
}

// Geometry.
void NimUIPane::SetFrame(const NimUIRect& frame) {
  if (frame == mFrame) return;
  // Amounts count outwards from the frame, hence old minus new for left and top and new minus old
  // for right and bottom. Left from 10 to 4 gives growLeft 6; right from 50 to 60 gives growRight
  // 10.
  MoveAndResizeBy(mFrame.left - frame.left, mFrame.top - frame.top, frame.right - mFrame.right,
                  frame.bottom - mFrame.bottom, false);
}

void NimUIPane::SetFrameAdjusting(const NimUIRect& frame) {
  if (frame == mFrame) return;
  MoveAndResizeBy(mFrame.left - frame.left, mFrame.top - frame.top, frame.right - mFrame.right,
                  frame.bottom - mFrame.bottom, true);
}

// Opposite signs on opposite edges keep the size: dh 5 adds 5 to both left and right.
void NimUIPane::MoveBy(int32_t dh, int32_t dv) { MoveAndResizeBy(-dh, -dv, dh, dv, false); }

void NimUIPane::ResizeFrameTo(int32_t width, int32_t height) {
  MoveAndResizeBy(0, 0, width - mFrame.Width(), height - mFrame.Height(), false);
}

void NimUIPane::ResizeFrameToAdjusting(int32_t width, int32_t height) {
  MoveAndResizeBy(0, 0, width - mFrame.Width(), height - mFrame.Height(), true);
}

void NimUIPane::MoveAndResizeBy(int32_t growLeft, int32_t growTop, int32_t growRight, int32_t growBottom,
                                bool propagate) {
  if (growLeft == 0 && growTop == 0 && growRight == 0 && growBottom == 0) return;
  // Asks for a repaint while the pane still has its old place; UpdateGeometry does the same for
  // the new one.
  Refresh();
  mFrame.top -= growTop;
  mFrame.left -= growLeft;
  mFrame.bottom += growBottom;
  mFrame.right += growRight;
  UpdateGeometry();
  if (!propagate) {
    FrameChanged(growLeft, growTop, growRight, growBottom, false);
    return;
  }
  mResizing = true;
  FrameChanged(growLeft, growTop, growRight, growBottom, true);
  const int32_t wider = growLeft + growRight;
  const int32_t higher = growTop + growBottom;
  // A copy: a sub-pane's reaction may add or remove sub-panes.
  const std::vector<NimUIPane*> subPanes = mSubPanes;
  for (NimUIPane* pane : subPanes) {
    const uint32_t flags = pane->mFlags;
    // A sub-pane bound to no edge keeps its frame.
    if ((flags & (kBindLeft | kBindRight | kBindTop | kBindBottom)) == 0) continue;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    // Bound on the right alone, a sub-pane moves; bound on both sides it stretches. When this pane
    // gets 20 wider, a sub-pane from 10 to 50 goes to 30 to 70 in the first case and to 10 to 70
    // in the second. Bound on the left alone, it stays.
    if (wider != 0 && (flags & kBindRight) != 0) {
      right = wider;
      if ((flags & kBindLeft) == 0) left = -wider;
    }
    if (higher != 0 && (flags & kBindBottom) != 0) {
      bottom = higher;
      if ((flags & kBindTop) == 0) top = -higher;
    }
    // With false, the bindings of the sub-pane's own sub-panes are not applied; it reacts through
    // FrameChanged alone.
    pane->MoveAndResizeBy(left, top, right, bottom, false);
  }
  NimUIPane* next = (mFlags & (kPushNextDown | kPushNextRight)) != 0 ? GetNextSibling() : nullptr;
  if (next != nullptr) {
    // Only growth at the right or bottom edge pushes the next sibling; growth at the left or top
    // does not.
    const int32_t dh = (mFlags & kPushNextRight) != 0 ? growRight : 0;
    const int32_t dv = (mFlags & kPushNextDown) != 0 ? growBottom : 0;
    // With true, the pushed sibling can push its own next sibling in turn, so a change travels
    // along the row for as long as the flags ask for it.
    next->MoveAndResizeBy(-dh, -dv, dh, dv, true);
  }
  mResizing = false;
}

// Pulls the image back when its end would leave a gap in the frame: image 200 wide, frame 120 and
// position 100 give 80. An image smaller than the frame goes to 0. It changes mImage alone;
// placing the sub-panes is left to UpdateGeometry.
void NimUIPane::ClampScroll() {
  int32_t h = -mImage.left;
  int32_t v = -mImage.top;
  const int32_t imageWidth = mImage.Width();
  const int32_t imageHeight = mImage.Height();
  if (imageWidth < mFrame.Width() + h) h = std::max(0, imageWidth - mFrame.Width());
  if (imageHeight < mFrame.Height() + v) v = std::max(0, imageHeight - mFrame.Height());
  if (h != -mImage.left || v != -mImage.top) mImage = NimUIRect{-v, -h, -v + imageHeight, -h + imageWidth};
}

// Relies on the super-pane's rectangles being right already, which is why the work runs from the
// top down.
void NimUIPane::UpdateGeometry() {
  if (mSuperPane == nullptr) {
    mRootFrame = mFrame;
    // A root pane has nothing to be placed by: its port frame keeps its corner and takes over the
    // size.
    mPortFrame.bottom = mPortFrame.top + mFrame.Height();
    mPortFrame.right = mPortFrame.left + mFrame.Width();
  } else {
    const NimUIRect& superPort = mSuperPane->mPortFrame;
    const NimUIRect& superRoot = mSuperPane->mRootFrame;
    const NimUIRect& superImage = mSuperPane->mImage;
    mPortFrame = mFrame;
    // A frame is given in the super-pane's image, so the super-pane's scroll offset counts: port
    // left 100, image left -30 and frame left 50 put this pane at 120.
    mPortFrame.Offset(superPort.top + superImage.top, superPort.left + superImage.left);
    mRootFrame = mFrame;
    mRootFrame.Offset(superRoot.top + superImage.top, superRoot.left + superImage.left);
  }
  if (mImageFollowsFrame == 1) {
    mImage.bottom = mImage.top + mFrame.Height();
    mImage.right = mImage.left + mFrame.Width();
  }
  // Comes after the image has its new size and before the sub-panes are placed, since their
  // position depends on mImage.
  ClampScroll();
  // Each pane above cuts away what lies outside its own port frame; whatever is lost on the way
  // marks this pane as clipped.
  NimUIRect visible = mPortFrame;
  for (const NimUIPane* super = mSuperPane; super != nullptr; super = super->mSuperPane) {
    visible = Intersect(visible, super->mPortFrame);
  }
  mClipped = visible != mPortFrame;
  // The visible region is kept relative to the pane's own corner; FindSubPaneAt adds the corner
  // again.
  visible.Offset(-mPortFrame.top, -mPortFrame.left);
  // However the empty intersection came about, its width is now -1, less than any best width from
  // 0 up in GetToolTipText.
  if (visible.IsEmpty()) visible.right = visible.left - 1;
  mVisibleRegion = visible;

  const bool inWindow = mWindow != nullptr && mConstructed;
  if (inWindow) {
    // The control is placed relative to the super-pane and made smaller by the insets the platform
    // reports for it.
    NimUIRect bounds = GetImpRect();
    NimUIRect insets;
    mImp->GetPlatformInsets(&insets);
    bounds.top += insets.top;
    bounds.left += insets.left;
    bounds.bottom -= insets.bottom;
    bounds.right -= insets.right;
    mImp->SetBounds(bounds);
    Refresh();
    GeometryUpdated();
  }
  // Sub-panes keep their rectangles right even outside a window; their controls and the broadcast
  // follow only inside one.
  const std::vector<NimUIPane*> subPanes = mSubPanes;
  for (NimUIPane* pane : subPanes) pane->UpdateGeometry();
  // Sent after the sub-panes are done, so a listener finds the whole branch in its new place.
  if (inWindow) BroadcastMessage(FourCharCode("pgeo"), nullptr);
}

void NimUIPane::SetImageSize(int32_t width, int32_t height) {
  // Set even when the size is already right: from now on the image no longer follows the frame.
  mImageFollowsFrame = 0;
  if (width == mImage.Width() && height == mImage.Height()) return;
  mImage.bottom = mImage.top + height;
  mImage.right = mImage.left + width;
  ClampScroll();
  UpdateGeometry();
}

void NimUIPane::ResetImageSize() {
  SetImageSize(mFrame.Width(), mFrame.Height());
  // Must come after SetImageSize, which turns following off.
  mImageFollowsFrame = 1;
}

void NimUIPane::GetScrollSteps(int32_t* h, int32_t* v) const {
  if (h != nullptr) *h = mScrollStepH;
  if (v != nullptr) *v = mScrollStepV;
}

void NimUIPane::SetScrollSteps(int32_t h, int32_t v) {
  if (h == mScrollStepH && v == mScrollStepV) return;
  mScrollStepH = h;
  mScrollStepV = v;
  BroadcastMessage(FourCharCode("pgeo"), nullptr);
}

void NimUIPane::GetScrollUnits(uint32_t* h, uint32_t* v) const {
  if (h != nullptr) *h = mScrollUnitH;
  if (v != nullptr) *v = mScrollUnitV;
}

void NimUIPane::SetScrollUnits(uint32_t h, uint32_t v) {
  // A unit of 1 means no snapping; 0 is raised to it.
  mScrollUnitH = std::max<uint32_t>(1, h);
  mScrollUnitV = std::max<uint32_t>(1, v);
}

void NimUIPane::GetMinimumSize(int32_t* width, int32_t* height) {
  // A pane of fixed size names its present size as the minimum, whatever its layout or control
  // would need.
  if ((mFlags & kFixedSize) != 0) {
    if (width != nullptr) *width = mFrame.Width();
    if (height != nullptr) *height = mFrame.Height();
    return;
  }
  CalcMinimumSize(width, height);
}

void NimUIPane::GetRestoreSize(int32_t* width, int32_t* height) {
  // Hide stores the size. A 0 in either direction means none was stored, and a pane that is still
  // hidden answers with its minimum as well.
  if (mVisible && mHiddenWidth != 0 && mHiddenHeight != 0) {
    if (width != nullptr) *width = mHiddenWidth;
    if (height != nullptr) *height = mHiddenHeight;
    return;
  }
  GetMinimumSize(width, height);
}

void NimUIPane::GetPlatformBestSize(int32_t* width, int32_t* height) const {
  NimUIRect best;
  mImp->GetBestRect(&best);
  if (width != nullptr) *width = best.Width();
  if (height != nullptr) *height = best.Height();
}

int32_t NimUIPane::GetHeightForWidthOrNone(int32_t width) { return HasHeightForWidth() ? HeightForWidth(width) : -1; }

void NimUIPane::AdjustToMinimumSize() {
  int32_t width = 0;
  int32_t height = 0;
  GetMinimumSize(&width, &height);
  // Panes grow here but do not shrink: a direction that is already large enough keeps its size.
  if (mFrame.Width() < width || mFrame.Height() < height) {
    ResizeFrameTo(std::max(mFrame.Width(), width), std::max(mFrame.Height(), height));
  }
  const std::vector<NimUIPane*> subPanes = mSubPanes;
  for (NimUIPane* pane : subPanes) pane->AdjustToMinimumSize();
  BroadcastMessage(FourCharCode("pgeo"), nullptr);
}

void NimUIPane::LayOutGroupIfOutgrown() {
  // Laying a group out measures its panes again; a pane changed while it is measured or placed
  // (a list's cell filled to measure a column) must not start another layout.
  static bool laying = false;
  if (laying || mWindow == nullptr || !mWindow->IsVisible() || !IsVisible() || mSuperPane == nullptr ||
      mSuperPane->GetLayout() == nullptr || HoldsItsMinimum(this)) {
    return;
  }
  laying = true;
  // Clears the flag on each way out of the method, an exception included; a flag left set would
  // stop later layouts for good.
  struct Done {
    ~Done() { laying = false; }
  } done;
  // Climbs from the super-pane, skipping panes without a layout, to the first group that has room
  // for its own minimum. Laying out a smaller group that is too tight itself would not give this
  // pane its space.
  for (NimUIPane* group = mSuperPane; group != nullptr; group = group->mSuperPane) {
    if (group->GetLayout() == nullptr) continue;
    // A page that scrolls is no exception: its window grows first, and the page scrolls only
    // what the screen has no room for.
    const bool holds = HoldsItsMinimum(group);
    if (holds || group->mSuperPane == nullptr) {
      // The window grows first, so the layout that follows works with the new size.
      if (!holds) mWindow->GrowToRootPane();
      group->Layout();
      return;
    }
  }
}

void NimUIPane::SetMinimumSizeFloor(int32_t width, int32_t height) {
  mMinWidthFloor = width;
  mMinHeightFloor = height;
}

void NimUIPane::GetMinimumSizeFloor(int32_t* width, int32_t* height) const {
  if (width != nullptr) *width = mMinWidthFloor;
  if (height != nullptr) *height = mMinHeightFloor;
}

// Local points count from the corner of the image, so scrolling enters: with port left 40 and
// image left -30, local h 50 is 60 in the port.
NimUIPoint NimUIPane::LocalToPort(const NimUIPoint& point) const {
  return NimUIPoint{point.v + mPortFrame.top + mImage.top, point.h + mPortFrame.left + mImage.left};
}

// The exact reverse of LocalToRoot, which adds what is taken off here.
NimUIPoint NimUIPane::RootToLocal(const NimUIPoint& point) const {
  return NimUIPoint{point.v - mRootFrame.top - mImage.top, point.h - mRootFrame.left - mImage.left};
}

NimUIPoint NimUIPane::LocalToRoot(const NimUIPoint& point) const {
  return NimUIPoint{point.v + mRootFrame.top + mImage.top, point.h + mRootFrame.left + mImage.left};
}

NimUIPoint NimUIPane::FrameToLocal(const NimUIPoint& point) const {
  return NimUIPoint{point.v - mImage.top, point.h - mImage.left};
}

NimUIRect NimUIPane::GetUnscrolledFrame() const {
  NimUIRect frame = mPortFrame;
  for (const NimUIPane* super = mSuperPane; super != nullptr; super = super->mSuperPane) {
    // Takes the scroll offset of each pane above out again: a port left of 120 below an image at
    // -30 gives 150. Edge positions therefore do not depend on how far a page is scrolled.
    frame.Offset(-super->mImage.top, -super->mImage.left);
  }
  return frame;
}

NimUIRect NimUIPane::GetImpRect() const {
  // The control of a sub-pane is placed relative to its super-pane, with scrolling included; a
  // root pane uses its port frame.
  if (mSuperPane == nullptr) return mPortFrame;
  NimUIRect rect = mFrame;
  rect.Offset(mSuperPane->mImage.top, mSuperPane->mImage.left);
  return rect;
}

// Visibility, enabling, focus.
bool NimUIPane::IsVisible() const {
  // One hidden pane on the way to the root is enough to hide this one, whatever its own flag says.
  for (const NimUIPane* pane = this; pane != nullptr; pane = pane->mSuperPane) {
    if (!pane->mVisible) return false;
  }
  return true;
}

bool NimUIPane::IsThisOrBelow(const NimUIPane* pane) const {
  // Walks up from the other pane, so null gives false and the pane itself counts as below.
  for (const NimUIPane* walk = pane; walk != nullptr; walk = walk->mSuperPane) {
    if (walk == this) return true;
  }
  return false;
}

void NimUIPane::SetVisible(bool visible) {
  if (visible == mVisible) return;
  mVisible = visible;
  mImp->SetVisible(visible);
  // Shown after its page was laid out (a field that shows only with a profile), the pane may need
  // more room than it was given; its container often lays it out itself right after showing it,
  // so the group is asked once the current event is handled, and only if that did not happen.
  NimUIApplication* poster = NimUIApplication::Get();
  if (visible && poster != nullptr && mWindow != nullptr && mWindow->IsVisible() && mSuperPane != nullptr &&
      mSuperPane->GetLayout() != nullptr && !HoldsItsMinimum(this)) {
    // The function keeps a bare pointer to the pane. The pane is also passed along, and the
    // destructor withdraws the events posted for it, so the call does not outlive the pane.
    poster->PostEvent(
        new NimUIEvent(FourCharCode("relo")), [this](NimUIEvent*) { LayOutGroupIfOutgrown(); }, this);
  }
  NimUIApplication* application = NimUIApplication::Get();
  // A hidden pane cannot keep the keyboard focus: it goes to the top of the tree.
  if (!visible && application != nullptr && IsThisOrBelow(application->GetTargetPane())) {
    NimUIPane* top = GetRootPane();
    // A root pane that hides itself has nowhere to send the focus.
    if (top != this) top->TakeFocus();
  }
  Refresh();
}

void NimUIPane::Hide() {
  // Stored before hiding; GetRestoreSize offers it once the pane is visible again.
  mHiddenWidth = mPortFrame.Width();
  mHiddenHeight = mPortFrame.Height();
  SetVisible(false);
}

bool NimUIPane::IsEnabled() const {
  for (const NimUIPane* pane = this; pane != nullptr; pane = pane->mSuperPane) {
    if (!pane->mEnabled) return false;
  }
  return true;
}

// Returns the previous setting so that a caller can put it back. OnEnabled and OnDisabled follow
// the pane's own flag and run for this pane alone, even if a pane above keeps the control
// disabled.
bool NimUIPane::SetEnabled(bool enabled) {
  const bool previous = mEnabled;
  if (enabled == previous) return previous;
  mEnabled = enabled;
  ApplyEffectiveEnabled();
  if (enabled) {
    OnEnabled();
  } else {
    OnDisabled();
  }
  return previous;
}

// Each pane asks IsEnabled anew, so one switched off by itself stays off when its super-pane is
// switched on.
void NimUIPane::ApplyEffectiveEnabled() {
  mImp->SetEnabled(IsEnabled());
  for (NimUIPane* pane : mSubPanes) pane->ApplyEffectiveEnabled();
}

// Follows mFocusParent to the end of the chain and gives that pane's control the focus. A pane on
// the way that is hidden, disabled or without a window makes it fail, and so does a chain still
// going after kMaxFocusChain steps.
bool NimUIPane::TakeFocus() {
  NimUIPane* pane = this;
  for (int32_t step = 0; step < kMaxFocusChain && pane != nullptr; ++step) {
    if (pane->mWindow == nullptr || !pane->IsVisible() || !pane->IsEnabled()) return false;
    if (pane->HasFocusInChain()) return true;
    if (pane->mFocusParent == nullptr) {
      pane->mImp->SetFocus(true);
      return true;
    }
    pane = pane->mFocusParent;
  }
  return false;
}

// What counts is the pane at the end of the chain, the one whose control TakeFocus gives the focus
// to.
bool NimUIPane::HasFocusInChain() const {
  const NimUIPane* pane = this;
  for (int32_t step = 0; step < kMaxFocusChain && pane->mFocusParent != nullptr; ++step) pane = pane->mFocusParent;
  return pane->mHasFocus;
}

// Climbs for as long as the panes have the focus and takes it from the last of them. If this pane
// does not have it, nothing happens.
void NimUIPane::ReleaseFocus() {
  NimUIPane* last = nullptr;
  NimUIPane* pane = this;
  for (int32_t step = 0; step < kMaxFocusChain && pane != nullptr && pane->mHasFocus; ++step) {
    last = pane;
    pane = pane->mFocusParent;
  }
  if (last != nullptr) last->mImp->SetFocus(false);
}

void NimUIPane::RebuildCommandChain() {
  if (mWindow == nullptr) return;
  NimUICommander* side = mWindow->EnsureSideChain();
  NimUICommander* link = side->GetTarget();
  while (link != nullptr) {
    // Read before detaching, so the walk does not depend on what the link still holds afterwards.
    NimUICommander* next = link->GetTarget();
    link->DetachFromSuper();
    link = next;
  }
  NimUIApplication* application = NimUIApplication::Get();
  NimUIPane* focused = application != nullptr ? application->GetTargetPane() : nullptr;
  // A focused pane in another window counts as none; the chain then leads just to this window's
  // root pane.
  if (focused != nullptr && focused->mWindow != mWindow) focused = nullptr;
  NimUIPane* root = focused != nullptr ? focused->GetRootPane() : static_cast<NimUIPane*>(mWindow->GetRootPane());
  if (focused != nullptr) {
    // Links from the bottom up: with focus on F inside P inside root R, P gets F as its target, R
    // gets P, and the side chain gets R below.
    for (NimUIPane* pane = focused; pane->mSuperPane != nullptr; pane = pane->mSuperPane)
      pane->mSuperPane->SetTarget(pane);
  }
  if (root != nullptr) side->SetTarget(root);
}

void NimUIPane::HandleFocusIn() {
  // Set before the overridable FocusGained and the broadcast, so that code running there already
  // finds the new state.
  mHasFocus = true;
  RebuildCommandChain();
  GetRootPane()->Refresh();
  ScrollIntoView();
  FocusGained();
  BroadcastMessage(FourCharCode("pgfo"), nullptr);
}

void NimUIPane::HandleFocusOut() {
  mHasFocus = false;
  RebuildCommandChain();
  GetRootPane()->Refresh();
  FocusLost();
  BroadcastMessage(FourCharCode("plfo"), nullptr);
}

void NimUIPane::ScrollIntoView() {
  if (!mClipped) return;
  std::vector<NimUIPane*> bars;
  // Only panes that a usable scroll bar controls may be moved, so these are collected from the
  // whole tree first.
  GetRootPane()->FindSubPanesOfKind(FourCharCode("scrb"), bars);
  std::vector<NimUIPane*> scrolled;
  for (NimUIPane* bar : bars) {
    if (!bar->IsEnabled() || !bar->IsVisible()) continue;
    auto* control = dynamic_cast<NimUIScrollingControl*>(bar);
    if (control != nullptr && control->GetScrolledPane() != nullptr) scrolled.push_back(control->GetScrolledPane());
  }
  // Goes outwards from the nearest super-pane and stops once the pane is no longer clipped:
  // ScrollImageBy updates the geometry below the scrolled pane, which refreshes mClipped and
  // mRootFrame.
  for (NimUIPane* pane = mSuperPane; pane != nullptr && mClipped; pane = pane->mSuperPane) {
    if (std::find(scrolled.begin(), scrolled.end(), pane) == scrolled.end()) continue;
    const NimUIRect& mine = mRootFrame;
    const NimUIRect& theirs = pane->mRootFrame;
    // Moves just far enough: a pane from 180 to 230 in a frame from 0 to 200 gives 30. When both
    // sides stick out, the left one decides, and likewise the top.
    const int32_t dh =
        mine.left < theirs.left ? mine.left - theirs.left : (mine.right > theirs.right ? mine.right - theirs.right : 0);
    const int32_t dv =
        mine.top < theirs.top ? mine.top - theirs.top : (mine.bottom > theirs.bottom ? mine.bottom - theirs.bottom : 0);
    pane->ScrollImageBy(dh, dv);
  }
}

// Text and appearance.
void NimUIPane::SetText(const std::u16string& text) {
  if (!ChangeText(text)) return;
  mImp->TextChanged();
  Refresh();
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

std::u16string NimUIPane::GetText() {
  std::u16string text;
  GetTextInto(&text);
  return text;
}

void NimUIPane::SetToolTipText(const std::string& text) { mToolTip = NimSys::NarrowToWString(text); }

void NimUIPane::SetToolTipText(const std::u16string& text) { mToolTip = text; }

// A text set for the purpose comes first. Otherwise the pane's own text is offered when part of it
// cannot be seen, and an empty string when it all fits.
std::u16string NimUIPane::GetToolTipText() {
  if (!mShowsToolTip) return std::u16string();
  if (!mToolTip.empty()) return mToolTip;
  NimUIRect best;
  mImp->GetBestRect(&best);
  // A visible width of 60 for a control that would like 90 counts as cut.
  const bool cut = mVisibleRegion.Width() < best.Width();
  const uint32_t kind = GetPaneKind();
  const bool leftClipped = mVisibleRegion.left > 0 && (kind == FourCharCode("text") || kind == FourCharCode("valu"));
  if (cut || leftClipped) return GetText();
  return std::u16string();
}

void NimUIPane::UpdateCursor(uint32_t) {
  for (NimUIPane* pane = this; pane != nullptr; pane = pane->mSuperPane) {
    // The nearest pane with a cursor decides, but a disabled one is passed over in favour of those
    // above it. The window's cursor comes last.
    if (pane->mCursorID != 0 && pane->IsEnabled()) {
      NimUICursorManager::Get()->SetCursorByID(pane->mCursorID);
      return;
    }
  }
  if (mWindow != nullptr && mWindow->GetCursorID() != 0)
    NimUICursorManager::Get()->SetCursorByID(mWindow->GetCursorID());
}

void NimUIPane::SetTheme(uint32_t themeID, NimUITheme* theme) {
  if (themeID == mThemeID && theme == mTheme && theme != nullptr) return;
  // A theme handed in wins over a lookup by ID; ID 0 without a theme means none.
  NimUITheme* resolved = theme != nullptr ? theme : (themeID != 0 ? NimUITheme::FindTheme(themeID) : nullptr);
  if (themeID == mThemeID && resolved == mTheme) return;
  mThemeID = themeID;
  mTheme = resolved;
  if (mTheme != nullptr) mTheme->AttachToPane(this);
  for (NimUIPane* pane : mSubPanes) {
    // Sub-panes with a theme ID of their own keep it. The others are passed 0, so they go on
    // inheriting later changes.
    if (pane->mThemeID == 0) pane->SetTheme(0, mTheme);
  }
}

void NimUIPane::SetHiliteState(const NimUIHiliteState& state) {
  if (state == mHiliteState) return;
  const bool selectionChanged = state.IsSelected() != mHiliteState.IsSelected();
  mHiliteState = state;
  if (selectionChanged && mImp != nullptr) mImp->SelectionChanged(state.IsSelected());
  // The whole state replaces that of the sub-panes, so a row's contents are drawn like the row.
  // When this pane already has the state, the early return leaves them untouched.
  for (NimUIPane* pane : mSubPanes) pane->SetHiliteState(state);
  Refresh();
}

void NimUIPane::SetLayout(NimUILayout* layout) {
  // Needed for ownership too: resetting to the layout already held would delete it and leave the
  // pane pointing to it.
  if (layout == mLayout.get()) return;
  mLayout.reset(layout);
}

void NimUIPane::Refresh() {
  if (gScreenUpdates && mConstructed) mImp->Invalidate(nullptr);
}

void NimUIPane::RefreshRect(const NimUIRect& rect) {
  if (gScreenUpdates && mConstructed) mImp->Invalidate(&rect);
}

NimUIDrawingImage* NimUIPane::GetDragImage() {
  NimUIDrawingImage* image = CreateDragImage();
  // Without an image of its own making, the pane is dragged as a capture of its control.
  return image != nullptr ? image : mImp->CaptureImage();
}

void NimUIPane::SaveStates() {
  const std::vector<NimUIPane*> subPanes = mSubPanes;
  for (NimUIPane* pane : subPanes) pane->SaveStates();
  // An assigned ID depends on the order in which panes were made, so it does not identify a pane
  // reliably; only panes with a given ID are saved. Sub-panes save before their super-pane, while
  // RestoreStates goes the other way round.
  if (!mIDAssigned) SaveState();
}

void NimUIPane::RestoreStates() {
  if (!mIDAssigned) RestoreState();
  const std::vector<NimUIPane*> subPanes = mSubPanes;
  for (NimUIPane* pane : subPanes) pane->RestoreStates();
}

void NimUIPane::EnableMouseInput(bool onlyInside) {
  mTakesMouseInput = true;
  mMouseOnlyInside = onlyInside;
}

void NimUIPane::DeleteLater() {
  if (mDeletePending) return;
  NimUIApplication* application = NimUIApplication::Get();
  // Without an application nothing is posted and the flag stays clear, so a later call can still
  // succeed.
  if (application == nullptr) return;
  mDeletePending = true;
  // The deletion happens in HandleEvent under this code, once the event is handled and not inside
  // the caller.
  application->PostEvent(
      new NimUIEvent(FourCharCode("deld")), [this](NimUIEvent* event) { HandleEvent(event); }, this);
}

// Input.
bool NimUIPane::IsTrackedBelow() const { return mWindow != nullptr && IsThisOrBelow(mWindow->GetClickedPane()); }

void NimUIPane::DispatchMouseButton(const NimUIMouseRecord& mouse, const NimUIPoint& point) {
  // Tests the pane's own flags, which is enough: a hidden or disabled pane does not pass the event
  // on to those below it.
  if (!mEnabled || !mVisible) return;
  if (mTakesMouseInput) {
    bool gets = !mMouseOnlyInside || mVisibleRegion.Contains(point);
    // A release outside still goes to the pane that was clicked and to those above it, so a press
    // they saw gets its end.
    if (!gets && mouse.pressed == 0) gets = IsTrackedBelow();
    if (gets) MouseButton(mouse);
  }
  const std::vector<NimUIPane*> subPanes = mSubPanes;
  for (NimUIPane* pane : subPanes) {
    // Skips a sub-pane that takes no mouse input and has nothing inside that could.
    if (!pane->mTakesMouseInput && pane->mSubPanes.empty()) continue;
    // The point counts from the frame's corner, so the scroll offset is taken off too: h 50 with
    // the image at -30 and a sub-pane at left 60 gives 20.
    const NimUIPoint inner{point.v - pane->mFrame.top - mImage.top, point.h - pane->mFrame.left - mImage.left};
    NimUIMouseRecord moved = mouse;
    moved.v = inner.v;
    moved.h = inner.h;
    pane->DispatchMouseButton(moved, inner);
  }
}

void NimUIPane::DispatchMouseMove(const NimUIMouseRecord& mouse, const NimUIPoint& point) {
  if (!mEnabled || !mVisible) return;
  if (mTakesMouseInput) {
    bool gets = !mMouseOnlyInside;
    if (!gets) {
      // With no button held the position decides. While one is held the moves go to the clicked
      // pane and those above it, even outside their frames.
      gets = mouse.pressed == 0 ? mPortFrame.Contains(LocalToPort(point)) : IsTrackedBelow();
    }
    if (gets) MouseMove(mouse);
  }
  const std::vector<NimUIPane*> subPanes = mSubPanes;
  for (NimUIPane* pane : subPanes) {
    if (!pane->mTakesMouseInput && pane->mSubPanes.empty()) continue;
    const NimUIPoint port = LocalToPort(point);
    // Unlike in DispatchMouseButton, the point counts from the image's corner, so it goes through
    // port coordinates and the sub-pane's own scroll offset is taken off as well.
    const NimUIPoint inner{port.v - pane->mPortFrame.top - pane->mImage.top,
                           port.h - pane->mPortFrame.left - pane->mImage.left};
    NimUIMouseRecord moved = mouse;
    moved.v = inner.v;
    moved.h = inner.h;
    pane->DispatchMouseMove(moved, inner);
  }
}

void NimUIPane::DispatchClickAction(const NimUIClickRecord& click) { WalkClickAction(click, true); }

void NimUIPane::BroadcastClickAction(const NimUIClickRecord& click) { WalkClickAction(click, false); }

// Climbs to the root. A pane that is disabled or hidden is left out, but the walk goes on above
// it. Without actions, just the listeners hear of the click.
void NimUIPane::WalkClickAction(const NimUIClickRecord& click, bool withActions) {
  if (IsEnabled() && IsVisible()) {
    if (withActions) ClickAction(click);
    BroadcastClickActionParameters parameters(click);
    BroadcastMessage(FourCharCode("pclc"), &parameters);
  }
  if (mSuperPane == nullptr) return;
  const NimUIPoint port = LocalToPort(NimUIPoint{click.v, click.h});
  NimUIClickRecord upper = click;
  // The point is put into the super-pane's image each time: h 5 in a pane at port 120 is 125, and
  // for a super-pane at port 100 with its image at -30 it becomes 55.
  upper.v = port.v - mSuperPane->mPortFrame.top - mSuperPane->mImage.top;
  upper.h = port.h - mSuperPane->mPortFrame.left - mSuperPane->mImage.left;
  mSuperPane->WalkClickAction(upper, withActions);
}

void NimUIPane::DoHitAction(const NimUIHitRecord& hit) {
  HitAction(hit);
  BroadcastHitActionParameters parameters(hit);
  BroadcastMessage(FourCharCode("phit"), &parameters);
}

void NimUIPane::DispatchMouseEnter(uint8_t buttonHeld, uint32_t modifiers) {
  MouseEnter(buttonHeld, modifiers);
  BroadcastPaneMouseEnterExitParameters parameters(buttonHeld, modifiers);
  BroadcastMessage(FourCharCode("pmen"), &parameters);
  // While a button is held, the cursor is left alone.
  if (buttonHeld == 0) UpdateCursor(modifiers);
}

void NimUIPane::DispatchMouseExit(uint8_t buttonHeld, uint32_t modifiers) {
  MouseExit(buttonHeld, modifiers);
  BroadcastPaneMouseEnterExitParameters parameters(buttonHeld, modifiers);
  BroadcastMessage(FourCharCode("pmex"), &parameters);
}

void NimUIPane::DispatchSetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint& point) {
  // The pane adds its entries first, then its listeners, then those above it; the root hands over
  // to the window.
  SetupContextMenu(menu, point);
  BroadcastSetupContextMenuParameters parameters(menu, static_cast<int32_t>(point.v), static_cast<int32_t>(point.h));
  BroadcastMessage(FourCharCode("cmms"), &parameters);
  if (mSuperPane != nullptr) {
    const NimUIPoint port = LocalToPort(point);
    mSuperPane->DispatchSetupContextMenu(menu,
                                         NimUIPoint{port.v - mSuperPane->mPortFrame.top - mSuperPane->mImage.top,
                                                    port.h - mSuperPane->mPortFrame.left - mSuperPane->mImage.left});
  } else if (mWindow != nullptr) {
    mWindow->SetupContextMenu(menu, point);
  }
}

void NimUIPane::DispatchExecuteContextMenu(uint32_t command) {
  // Nothing ends the walk early, so each pane up to the root, and then the window, is offered the
  // command, even after one has acted on it.
  ExecuteContextMenu(command);
  BroadcastExecuteContextMenuParameters parameters(command);
  BroadcastMessage(FourCharCode("cmme"), &parameters);
  if (mSuperPane != nullptr) {
    mSuperPane->DispatchExecuteContextMenu(command);
  } else if (mWindow != nullptr) {
    mWindow->ExecuteContextMenu(command);
  }
}

bool NimUIPane::DispatchAutoScroll(const NimUIPoint& point) {
  NimUIPoint current = point;
  for (NimUIPane* pane = this; pane != nullptr; pane = pane->mSuperPane) {
    // The first pane that scrolls ends the search; the point is moved by the frame's corner for
    // each level above.
    if (pane->AutoScroll(current)) return true;
    current.v += pane->mFrame.top;
    current.h += pane->mFrame.left;
  }
  return false;
}

NimUIPane* NimUIPane::FindSubPaneAt(const NimUIPoint& point) {
  if (!IsVisible()) return nullptr;
  NimUIRect region = mVisibleRegion;
  region.Offset(mPortFrame.top, mPortFrame.left);
  if (!region.Contains(point)) return nullptr;
  // The point is in port coordinates. Sub-panes are tried from the last added back to the first,
  // so the later one wins where two overlap; if none is hit, the answer is this pane.
  for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it) {
    NimUIPane* found = (*it)->FindSubPaneAt(point);
    if (found != nullptr) return found;
  }
  return this;
}

void NimUIPane::SetScreenUpdates(bool on) { gScreenUpdates = on; }

bool NimUIPane::ScreenUpdatesEnabled() { return gScreenUpdates; }
