#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/command/NimUICommander.h"
#include "gui/core/NimUIDescription.h"
#include "gui/core/NimUIGeometry.h"
#include "gui/core/NimUIInputRecords.h"
#include "gui/theme/NimUIHiliteState.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/broadcast/Listener.h"

class NimUIContextualMenu;
class NimUIDragParameter;
class NimUIDragStartParameter;
class NimUIDrawingImage;
class NimUIDropParameter;
class NimUIEvent;
class NimUILayout;
class NimUIPaneImp;
class NimUITheme;
class NimUIWindow;

// The portable base of every visible element: a node of a pane tree inside one window. A pane owns
// its sub-panes, its layout and its imp (the native control that stands for it); it keeps all
// geometry itself, decides visibility, enabling and keyboard focus for itself and its sub-panes,
// and broadcasts four-character-code messages about its changes and its input.
//
// Geometry: the frame is in the super-pane's image coordinates; the port frame in window content
// coordinates; the root frame in the coordinates of the root pane's frame (the window's content
// rectangle on the screen); the image is the scrollable content relative to the frame's top-left,
// its top-left the negated scroll position.
class NimUIPane : public NimSys::Broadcaster, public NimSys::Listener, public NimUICommander {
 public:
  // Binding and layout flags.
  static constexpr uint32_t kBindLeft = 0x1;
  static constexpr uint32_t kBindRight = 0x2;
  static constexpr uint32_t kBindTop = 0x4;
  static constexpr uint32_t kBindBottom = 0x8;
  static constexpr uint32_t kFixedSize = 0x100;
  static constexpr uint32_t kPushNextDown = 0x1000;
  static constexpr uint32_t kPushNextRight = 0x2000;
  // Focus flag: a press on the pane gives it the keyboard focus.
  static constexpr uint32_t kFocusOnClick = 0x1;
  // The first automatically assigned id, 'zzzz': above every readable four-character id.
  static constexpr uint32_t kFirstAssignedID = 0x7A7A7A7A;

  class BroadcastHitActionParameters : public NimSys::BroadcastParameter {
   public:
    explicit BroadcastHitActionParameters(const NimUIHitRecord& hit) : item(hit.item), modifiers(hit.modifiers) {}
    int32_t item;
    uint32_t modifiers;
  };
  class BroadcastClickActionParameters : public NimSys::BroadcastParameter {
   public:
    explicit BroadcastClickActionParameters(const NimUIClickRecord& click)
        : v(click.v), h(click.h), modifiers(click.modifiers), clickCount(click.clickCount) {}
    double v;
    double h;
    uint32_t modifiers;
    int32_t clickCount;
  };
  class BroadcastSetupContextMenuParameters : public NimSys::BroadcastParameter {
   public:
    BroadcastSetupContextMenuParameters(NimUIContextualMenu* contextMenu, int32_t pointV, int32_t pointH)
        : menu(contextMenu), v(pointV), h(pointH) {}
    NimUIContextualMenu* menu;
    int32_t v;
    int32_t h;
  };
  class BroadcastExecuteContextMenuParameters : public NimSys::BroadcastParameter {
   public:
    explicit BroadcastExecuteContextMenuParameters(uint32_t chosen) : command(chosen) {}
    uint32_t command;
  };
  class BroadcastPaneMouseEnterExitParameters : public NimSys::BroadcastParameter {
   public:
    BroadcastPaneMouseEnterExitParameters(uint8_t held, uint32_t mods) : buttonHeld(held), modifiers(mods) {}
    uint8_t buttonHeld;
    uint32_t modifiers;
  };

  // Walks the direct sub-panes whose kind matches (every sub-pane for kind 0).
  class SubPaneIterator {
   public:
    SubPaneIterator(const NimUIPane* pane, uint32_t kind);
    NimUIPane* Current() const;
    void Next();

   private:
    void Settle();
    const NimUIPane* mPane;
    int32_t mIndex;
    uint32_t mKind;
  };

  // A plain pane ('pane') with the installed back end's plain imp, fully constructed: the form
  // that descriptions name with 'clsf'.
  static NimUIPane* Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  // The root-pane form: no super-pane, an assigned id; the root frame is the rectangle, the frame,
  // port frame and image are {0, 0, height, width}.
  NimUIPane(const NimUIRect& frame, NimUIPaneImp* imp);
  // Appended to the super-pane with an assigned id, then placed at the frame.
  NimUIPane(NimUIPane* superPane, const NimUIRect& frame, NimUIPaneImp* imp);
  // The common form: id 0 assigns one; the description's properties for the id are read (none
  // without a description: a 5 x 5 frame at the origin). A null imp makes the back end's plain one.
  NimUIPane(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description, NimUIPaneImp* imp);
  // Stops press-and-hold tracking of the pane, leaves the application's and the window's records,
  // withdraws its posted events, gives up a drop registration and the focus, destroys the native
  // control, deletes the sub-panes (last first), leaves the super-pane, deletes layout and imp.
  ~NimUIPane() override;

  // Attaches the imp, shows or hides it and enables the pane: the last step of every concrete
  // pane's constructor.
  void CompleteConstruction();

  // Virtual operations.
  virtual uint32_t GetPaneKind() const;
  virtual void SetupDrag(NimUIDragStartParameter* drag);
  // The drag this pane started has ended with the action performed (0 when none) and the pane of
  // this program that took the drop (null when the data went elsewhere or nowhere).
  virtual void DragFinished(int32_t action, NimUIPane* dropPane);
  virtual bool DragEnter(NimUIDragParameter* drag);
  virtual bool DragOver(NimUIDragParameter* drag);
  virtual void DragLeave();
  virtual bool Drop(NimUIDropParameter* drop);
  // 'deld' deletes the pane (nothing of it may be touched afterwards), 'foin' and 'foou' handle
  // focus, 'mese' passes its payload on.
  virtual void HandleEvent(NimUIEvent* event);
  virtual void HandleMessageEvent(void* payload);
  virtual void RestoreState();
  virtual void SaveState();
  virtual void GeometryUpdated();
  virtual void CalcMinimumSize(int32_t* width, int32_t* height);
  virtual void GetContentInsets(NimUIRect* insets);
  virtual bool HasHeightForWidth();
  virtual int32_t HeightForWidth(int32_t width);
  virtual void FrameChanged(int32_t growLeft, int32_t growTop, int32_t growRight, int32_t growBottom, bool propagating);
  virtual void DoLayout();
  virtual bool ScrollImageTo(int32_t h, int32_t v);
  virtual bool ScrollImageBy(int32_t dh, int32_t dv);
  virtual void OnEnabled();
  virtual void OnDisabled();
  virtual void Draw(const NimUIRect& updateRect);
  virtual void PaneIDChanging(uint32_t newID);
  virtual void GetTextInto(std::u16string* text);
  virtual bool ChangeText(const std::u16string& text);
  virtual bool ModifiersChanged(uint32_t modifiers);
  virtual bool MouseWheel(const NimUIWheelRecord& wheel);
  virtual bool AutoScroll(const NimUIPoint& point);
  virtual void WindowActivated(bool active);
  virtual void ValueEdited();
  virtual void ValueAccepted();
  virtual void HitAction(const NimUIHitRecord& hit);
  virtual void ClickAction(const NimUIClickRecord& click);
  virtual void MouseButton(const NimUIMouseRecord& mouse);
  virtual void MouseMove(const NimUIMouseRecord& mouse);
  virtual void MouseEnter(uint8_t buttonHeld, uint32_t modifiers);
  virtual void MouseExit(uint8_t buttonHeld, uint32_t modifiers);
  virtual void FocusGained();
  virtual void FocusLost();
  virtual void SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint& point);
  virtual void ExecuteContextMenu(uint32_t command);
  // Null: the control's captured image is used.
  virtual NimUIDrawingImage* CreateDragImage();
  virtual void SetAcceptsDrops(bool accepts);
  virtual bool AcceptsDrops() const;

  // Listener side: 'scrh' and 'scrv' from scroll bars move the image to the value carried.
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  // Commander side: a blocked pane blocks its window; the arrow keys scroll a pane with an image
  // of its own.
  void OnBlocked() override;
  void OnUnblocked() override;
  NimUIWindow* GetOwnerWindow() override { return mWindow; }
  bool HandleKey(const NimUIKeyRecord& key) override;

  // Hierarchy and lookup.
  void AddSubPane(NimUIPane* pane);
  void RemoveSubPane(NimUIPane* pane);
  NimUIPane* GetSuperPane() const { return mSuperPane; }
  NimUIPane* GetRootPane();
  NimUIWindow* GetWindow() const { return mWindow; }
  void SetWindow(NimUIWindow* window);
  int32_t CountSubPanes() const { return static_cast<int32_t>(mSubPanes.size()); }
  NimUIPane* GetSubPane(int32_t index) const;
  NimUIPane* FindPaneByID(uint32_t id) const;
  void FindSubPanesOfKind(uint32_t kind, std::vector<NimUIPane*>& found) const;
  void CollectSubPanes(std::vector<NimUIPane*>& found) const;
  NimUIPane* GetNextSibling() const;
  uint32_t GetPaneID() const { return mPaneID; }
  bool HasAssignedID() const { return mIDAssigned; }
  void SetPaneID(uint32_t id);
  static uint32_t NextFreePaneID(uint32_t candidate);
  static uint32_t GetHighestPaneIDSeen();
  // Lowers the process-wide record so that ids start at 'zzzz' again (tests).
  static void ResetHighestPaneIDSeen();
  static NimUIPane* AsPane(NimSys::Broadcaster* broadcaster);

  // Geometry.
  const NimUIRect& GetFrame() const { return mFrame; }
  const NimUIRect& GetPortFrame() const { return mPortFrame; }
  const NimUIRect& GetRootFrame() const { return mRootFrame; }
  const NimUIRect& GetImageRect() const { return mImage; }
  const NimUIRect& GetVisibleRect() const { return mVisibleRegion; }
  bool IsClipped() const { return mClipped; }
  void SetFrame(const NimUIRect& frame);
  void SetFrameAdjusting(const NimUIRect& frame);
  void MoveBy(int32_t dh, int32_t dv);
  void ResizeFrameTo(int32_t width, int32_t height);
  void ResizeFrameToAdjusting(int32_t width, int32_t height);
  // The four edges move outwards by these amounts; the propagating form also moves bound sub-panes
  // and the pushed next sibling.
  void MoveAndResizeBy(int32_t growLeft, int32_t growTop, int32_t growRight, int32_t growBottom, bool propagate);
  void SetImageSize(int32_t width, int32_t height);
  void ResetImageSize();
  bool ImageFollowsFrame() const { return mImageFollowsFrame != 0; }
  void GetScrollSteps(int32_t* h, int32_t* v) const;
  void SetScrollSteps(int32_t h, int32_t v);
  void GetScrollUnits(uint32_t* h, uint32_t* v) const;
  // Scroll positions snap to multiples of the units; 0 counts as 1.
  void SetScrollUnits(uint32_t h, uint32_t v);
  void GetMinimumSize(int32_t* width, int32_t* height);
  void GetRestoreSize(int32_t* width, int32_t* height);
  void GetPlatformBestSize(int32_t* width, int32_t* height) const;
  int32_t GetHeightForWidthOrNone(int32_t width);
  void AdjustToMinimumSize();
  // A pane of a shown window that now needs more room than its layout gave it (a label's new
  // text, a field shown after its page was laid out) has its layout group laid out again: the
  // nearest pane whose own place still holds what its content needs, or the whole window, which
  // first grows as far as its screen allows. A pane its container places by hand is left alone.
  void LayOutGroupIfOutgrown();
  void SetMinimumSizeFloor(int32_t width, int32_t height);
  void GetMinimumSizeFloor(int32_t* width, int32_t* height) const;
  uint32_t GetFlags() const { return mFlags; }
  void SetFlags(uint32_t flags) { mFlags = flags; }
  bool IsResizing() const { return mResizing; }
  // Recomputes the port frame, root frame, scroll clamp and visible region, places the native
  // control and does the same for every sub-pane.
  void UpdateGeometry();
  NimUIPoint LocalToPort(const NimUIPoint& point) const;
  NimUIPoint RootToLocal(const NimUIPoint& point) const;
  NimUIPoint LocalToRoot(const NimUIPoint& point) const;
  NimUIPoint FrameToLocal(const NimUIPoint& point) const;
  NimUIRect GetUnscrolledFrame() const;
  NimUIRect GetImpRect() const;

  // Visibility, enabling, focus.
  bool IsVisible() const;
  bool GetVisibleFlag() const { return mVisible; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  // Records the size the pane had, for GetRestoreSize.
  void Hide();
  bool IsEnabled() const;
  bool GetEnabledFlag() const { return mEnabled; }
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
  // Answers the previous flag.
  bool SetEnabled(bool enabled);
  // Gives the keyboard focus to the pane, or to the end of its focus-parent chain; false when the
  // pane is not in a window or it or a super-pane is hidden or disabled.
  bool TakeFocus();
  void ReleaseFocus();
  bool HasFocus() const { return mHasFocus; }
  bool HasFocusInChain() const;
  void SetFocusParent(NimUIPane* pane) { mFocusParent = pane; }
  NimUIPane* GetFocusParent() const { return mFocusParent; }
  uint32_t GetFocusFlags() const { return mFocusFlags; }
  void SetFocusFlags(uint32_t flags) { mFocusFlags = flags; }
  void HandleFocusIn();
  void HandleFocusOut();

  // Text and appearance.
  void SetText(const std::u16string& text);
  std::u16string GetText();
  void ClearText() { SetText(std::u16string()); }
  void SetToolTipText(const std::string& text);
  void SetToolTipText(const std::u16string& text);
  std::u16string GetToolTipText();
  void SetShowsToolTip(bool shows) { mShowsToolTip = shows; }
  bool ShowsToolTip() const { return mShowsToolTip; }
  void SetCursorID(int32_t cursor) { mCursorID = cursor; }
  int32_t GetCursorID() const { return mCursorID; }
  void UpdateCursor(uint32_t modifiers);
  void SetTheme(uint32_t themeID, NimUITheme* theme);
  uint32_t GetThemeID() const { return mThemeID; }
  NimUITheme* GetTheme() const { return mTheme; }
  const NimUIHiliteState& GetHiliteState() const { return mHiliteState; }
  void SetHiliteState(const NimUIHiliteState& state);
  // Replaces (and deletes) the previous layout.
  void SetLayout(NimUILayout* layout);
  NimUILayout* GetLayout() const { return mLayout.get(); }
  void Layout() { DoLayout(); }
  void Refresh();
  void RefreshRect(const NimUIRect& rect);
  NimUIDrawingImage* GetDragImage();
  void SaveStates();
  void RestoreStates();
  void EnableMouseInput(bool onlyInside);
  bool TakesMouseInput() const { return mTakesMouseInput; }
  bool MouseOnlyInside() const { return mMouseOnlyInside; }
  void SetWheelScrolls(bool scrolls) { mWheelScrolls = scrolls; }
  bool WheelScrolls() const { return mWheelScrolls; }
  const NimUIRect& GetAutoScrollZone() const { return mAutoScrollZone; }
  bool AutoScrollEnabled() const { return mAutoScrollEnabled; }
  // Deletes the pane from the posted-event queue, after the current event has been handled.
  void DeleteLater();
  NimUIPaneImp* GetImp() const { return mImp; }

  // Input (dispatch through the tree, then broadcasts).
  // `point` is relative to this pane's frame top-left.
  void DispatchMouseButton(const NimUIMouseRecord& mouse, const NimUIPoint& point);
  // `point` is in this pane's local (image) coordinates.
  void DispatchMouseMove(const NimUIMouseRecord& mouse, const NimUIPoint& point);
  // Bubbles from this pane to the root: every enabled, visible pane on the way gets ClickAction
  // and broadcasts 'pclc'.
  void DispatchClickAction(const NimUIClickRecord& click);
  // The same walk without ClickAction: only the 'pclc' broadcasts, for a click that a key stands
  // for (Enter on a list row reports the double-click), so that no pane's own click handling
  // changes what the user chose.
  void BroadcastClickAction(const NimUIClickRecord& click);
  void DoHitAction(const NimUIHitRecord& hit);
  void DispatchMouseEnter(uint8_t buttonHeld, uint32_t modifiers);
  void DispatchMouseExit(uint8_t buttonHeld, uint32_t modifiers);
  void DispatchSetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint& point);
  void DispatchExecuteContextMenu(uint32_t command);
  bool DispatchAutoScroll(const NimUIPoint& point);
  // The deepest visible pane under a point in window content coordinates, the most recently added
  // sub-pane first; the pane itself when no sub-pane is there; null when the pane is hidden or the
  // point lies outside its visible region.
  NimUIPane* FindSubPaneAt(const NimUIPoint& point);

  // The framework-wide screen-update switch: while off, refreshes and the invalidation of the
  // geometry update do nothing.
  static void SetScreenUpdates(bool on);
  static bool ScreenUpdatesEnabled();

 protected:
  // The common form's reading of the description's properties.
  void ReadDescription(const NimUIDescriptionEntry* description);
  // The edge-alignment keys ('gidl', 'gidr', 'gimr', 'gidt', 'gidb' with their offsets): each edge
  // joins the window's group of that id, created at the edge when new. Only inside a window; group
  // 0 is none.
  void ReadEdgeGroups(const NimUIDescriptionEntry* description);

 private:
  void InitFields(uint32_t id);
  void ApplyEffectiveEnabled();
  void ScrollIntoView();
  void RebuildCommandChain();
  bool IsTrackedBelow() const;
  bool IsThisOrBelow(const NimUIPane* pane) const;
  void ClampScroll();
  void WalkClickAction(const NimUIClickRecord& click, bool withActions);

  uint32_t mPaneID;
  bool mIDAssigned;
  NimUIPane* mSuperPane;
  std::vector<NimUIPane*> mSubPanes;
  int32_t mMinWidthFloor;
  int32_t mMinHeightFloor;
  int32_t mHiddenWidth;
  int32_t mHiddenHeight;
  NimUIRect mFrame;
  NimUIRect mPortFrame;
  NimUIRect mRootFrame;
  NimUIRect mImage;
  int32_t mScrollStepH;
  int32_t mScrollStepV;
  uint32_t mScrollUnitH;
  uint32_t mScrollUnitV;
  int32_t mImageFollowsFrame;
  uint32_t mFlags;
  bool mTakesMouseInput;
  bool mMouseOnlyInside;
  uint32_t mThemeID;
  NimUITheme* mTheme;
  int32_t mCursorID;
  std::u16string mToolTip;
  bool mShowsToolTip;
  NimUIRect mVisibleRegion;
  bool mClipped;
  std::unique_ptr<NimUILayout> mLayout;
  NimUIWindow* mWindow;
  bool mVisible;
  bool mEnabled;
  uint32_t mFocusFlags;
  NimUIPane* mFocusParent;
  bool mHasFocus;
  NimUIHiliteState mHiliteState;
  bool mAcceptsDrops;
  NimUIRect mAutoScrollZone;
  bool mAutoScrollEnabled;
  bool mWheelScrolls;
  bool mResizing;
  bool mConstructed;
  bool mDeletePending;
  NimUIPaneImp* mImp;
};
