#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/command/NimUICommander.h"
#include "gui/command/NimUIModalizableObject.h"
#include "gui/core/NimUIDescription.h"
#include "gui/core/NimUIGeometry.h"
#include "gui/core/NimUIInputRecords.h"
#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/broadcast/Listener.h"
#include "sysframework/prefs/NoxPreferences.h"

class NimUIContextualMenu;
class NimUIDocument;
class NimUIEvent;
class NimUIPane;
class NimUIPaneWindowPane;
class NimUITheme;
class NimUIWindowImp;
class PaneEdgeAligner;

// A top-level window: a platform window (its imp), the root pane that fills its content area,
// the ids of its default and cancel buttons, a string context for its texts and its place in the
// window list. Windows broadcast to listeners, sit on the command chain while they are in front,
// and can be modal over other objects. User-interface thread only; other threads post events.
class NimUIWindow : public NimSys::Listener,
                    public NimSys::Broadcaster,
                    public NimUIModalizerObject,
                    public NimUICommander {
 public:
  // Attribute bits: the kind in the low nibble (1 an MDI document window), the class in 0x0F00.
  static constexpr uint32_t kKindMask = 0x000F;
  static constexpr uint32_t kKindDocument = 0x0001;
  static constexpr uint32_t kClassMask = 0x0F00;
  static constexpr uint32_t kClassFloating = 0x0200;
  static constexpr uint32_t kClassModal = 0x0300;
  static constexpr uint32_t kResizable = 0x1000;
  static constexpr uint32_t kShadesSideways = 0x4000;

  // The platform window comes from the installed factory; the description (null for none) gives
  // the frame, the title, the button ids and the content.
  NimUIWindow(uint32_t attributes, uint32_t windowID, const char* stringCollection = nullptr,
              const NimUIDescriptionEntry* description = nullptr);
  // For windows whose platform part the subclass makes itself (a file browser's chooser): window
  // id 'null', the given imp (owned), no description read, no root pane and no place in the window
  // list.
  explicit NimUIWindow(NimUIWindowImp* imp);
  // Leaves the window list, withdraws its posted events, ends a modal state it holds and the loop
  // that runs for it, leaves its document, hides, releases the platform window and deletes the root
  // pane and the imp.
  ~NimUIWindow() override;

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  // 'actw', 'dacw', 'deld' (deletes the window), 'foin'.
  virtual bool HandleEvent(NimUIEvent* event);
  virtual bool ApplyStandardSize();
  // Called at the end of SaveGeometry and RestoreGeometry.
  virtual void DidSaveGeometry() {}
  virtual void DidRestoreGeometry() {}
  virtual void WillShow() {}
  virtual void DidShow() {}
  virtual void WillHide() {}
  virtual void DidHide() {}
  virtual void HidePlatform();
  virtual void ShowPlatform(int32_t mode);
  // Ends the modal state the window runs; subclasses refuse here.
  virtual bool QueryClose();
  virtual void MouseButtonHook(const NimUIMouseRecord& event);
  virtual void MouseMoveHook(const NimUIMouseRecord& event);
  virtual void MouseEntered(uint8_t dragging, uint32_t modifiers);
  virtual void MouseExited(uint8_t dragging, uint32_t modifiers);
  // Called at the end of SetDocument with the new document (null when it left one).
  virtual void DocumentChanged(NimUIDocument*) {}
  // The last stops of a context menu's walk up the pane tree.
  virtual void SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint& point);
  virtual void ExecuteContextMenu(uint32_t command);

  bool HandleKey(const NimUIKeyRecord& key) override;
  bool ObeyCommand(const NimUICommand& command) override;
  bool UpdateMenuItem(NimUIMenuItem* item) override;
  bool IsChainTarget() override;
  void OnBlocked() override;
  void OnUnblocked() override;
  NimUIWindow* GetOwnerWindow() override { return this; }

  // Visibility.
  void Show(int32_t mode = 0);
  void Hide();
  void HideTemporarily();
  void ShowIfTemporarilyHidden();
  void ShowAndActivate();
  bool IsVisible() const;
  // Grows the window to its panes' minimum where they ask for more room than it has, as far as the
  // work area of its screen allows (what still lacks room scrolls). A window that has the room
  // stays as it is, wherever the user put it.
  void GrowToRootPane();
  bool IsActive() const;
  void Select();
  bool IsTemporarilyHidden() const { return mTemporarilyHidden; }

  // Closing: true tells the caller to delete the window. The document may refuse, then the close
  // query; a hide-on-close window is hidden instead; a window of a document leaves it, and the
  // document has it deleted later.
  bool AttemptClose();
  // The close box of the platform window (and its system menu's close, and File > Close): for the
  // application's frame window the application's Quit, for every other window AttemptClose and
  // the deletion later when it agrees. Answers whether the window is going.
  bool HandleCloseBox();
  // Hides the window and deletes it from the posted-event queue, once.
  void DeleteLater();
  bool IsDeletePending() const { return mDeletePending; }
  // Whether Escape closed the window since it last showed (a dialog without a cancel button): the
  // user went back, which a caller tells from an answer, from the close box and from the program's
  // quit ending its modal loop.
  bool WasDismissed() const { return mDismissed; }
  void SetHideOnClose(bool hide) { mHideOnClose = hide; }
  bool GetHideOnClose() const { return mHideOnClose; }

  // Buttons by pane id (0 for none).
  void SetDefaultButton(uint32_t paneID);
  void SetCancelButton(uint32_t paneID);
  uint32_t GetDefaultButtonID() const { return mDefaultButtonID; }
  uint32_t GetCancelButtonID() const { return mCancelButtonID; }
  // The button that Enter presses: the default button, else the one push button of a dialog
  // (figures with OK alone); null when there is none, shown and enabled.
  NimUIPane* FindDefaultButton() const;

  // Titles and texts.
  void SetTitle(const std::u16string& title);
  const std::u16string& GetTitle() const { return mTitle; }
  void SetMenuTitle(const std::u16string& title) { mMenuTitle = title; }
  const std::u16string& GetMenuTitle() const;
  uint32_t GetStringContext() const { return mStringContext; }
  const NimUIIdName* GetStringTable() const { return mStringTable; }
  const std::string& GetStringCollection() const { return mStringCollection; }
  void PushStringContext(uint32_t context, const NimUIIdName* stringTable, const char* collection);
  void PopStringContext();
  const char* GetStringName(uint32_t id) const;
  std::u16string GetStringByID(uint32_t id) const;
  std::u16string GetStringByName(const std::string& name) const;
  // The first of the id key (a string id), the name key (a narrow string name) and the text key (a
  // 16-bit text) that the description has for the owner id; the window's own properties have owner
  // 0.
  bool GetTextProperty(const NimUIDescriptionEntry* description, uint32_t ownerID, uint32_t idKey, uint32_t nameKey,
                       uint32_t textKey, std::u16string* text) const;
  // A name the description gives an owner by a pair of keys: the first key's value is a key of
  // the resource table, the second's the narrow name itself ('imag' and 'imas', 'prfx' and 'prfs',
  // 'fnam' and 'fnms'). False when neither is there.
  bool LookupDescriptionName(const NimUIDescriptionEntry* description, uint32_t ownerID, uint32_t resourceKey,
                             uint32_t nameKey, std::string* name) const;
  // Named resources of the window (cursor names for 'curs').
  void SetResource(uint32_t key, const std::string& value) { mResources[key] = value; }
  const std::string* FindResource(uint32_t key) const;

  // Content geometry, in screen coordinates.
  NimUIRect GetContentRect() const;
  NimUIRect GetFrameRect() const;
  NimUIPoint GetContentOrigin() const;
  void GetContentSize(int32_t* width, int32_t* height) const;
  NimUIPoint GlobalToContent(const NimUIPoint& point) const;
  void MoveBy(int32_t dh, int32_t dv);
  void MoveTo(const NimUIPoint& point);
  // Each non-zero value is held within the limits; 0 stays 0.
  void SetContentSize(int32_t width, int32_t height);
  void SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
  void GetSizeLimits(int32_t* minWidth, int32_t* minHeight, int32_t* maxWidth, int32_t* maxHeight) const;
  void SetStandardSize(int32_t width, int32_t height);
  void FitToRootPane();
  // Collapses the content height (the width for windows that shade sideways) to 0, remembering it.
  void Shade();
  bool IsShaded() const;
  // Against the other window's frame, or the work area of the monitor under the active window (or
  // the cursor) for null: centred across, the top at a third of the free height, never above or
  // left of 0.
  void CenterOn(const NimUIWindow* other);
  // Corrects a proposed move of the frame so that the window stays within reach on the screens:
  // its left edge at most 10 pixels left of the right edge, its right edge at least 10 pixels
  // right of the left edge, its top between the screen top and 20 pixels above the bottom.
  // Answers whether the move was changed.
  bool ConstrainOffsetToScreen(int32_t* dh, int32_t* dv) const;
  // The platform reports a move or a size change: the root pane follows the content rectangle.
  void ContentFrameChanged();
  // Whether the window's content is narrower (lower) than what its content asks for with every
  // scrolling container at its content's whole minimum: a window cut to the screen. Judged as the
  // content frame changes; scrolling containers then give up their width (height).
  bool IsNarrowerThanContent() const { return mNarrowerThanContent; }
  bool IsLowerThanContent() const { return mLowerThanContent; }
  // Whether the window could not grow to show content of that size: it would reach past the work
  // area of its screen (false where no work area is known).
  bool IsCutToWorkArea(int32_t width, int32_t height) const;
  void UpdateContentFrame() { ContentFrameChanged(); }
  bool ContainsScreenPoint(int32_t v, int32_t h) const;

  // Mouse input from the platform, points in screen (root) coordinates.
  bool DispatchMouseButton(const NimUIMouseRecord& event);
  bool DispatchMouseUp(const NimUIMouseRecord& event);
  bool HandleMouseMoved(const NimUIMouseRecord& event);
  bool DispatchWheel(const NimUIWheelRecord& event);
  // The pane under the last press; it follows the mouse until the release.
  NimUIPane* GetClickedPane() const { return mClickedPane; }
  // Fills a context menu from the pane up to the window and shows it only when some stop added an
  // item; a chosen command goes back up the same way. The point is local to the pane.
  uint32_t RunContextMenu(NimUIPane* pane, const NimUIPoint& point, int32_t screenV, int32_t screenH);

  // Focus.
  void SetFocusedPane(NimUIPane* pane) { mFocusedPane = pane; }
  NimUIPane* GetFocusedPane() const { return mFocusedPane; }
  void MoveFocus(bool forward);
  static bool CompareTabOrder(NimUIPane* a, NimUIPane* b);
  // Whether Tab stops at the pane as it is now (visible, enabled, a control a user types into or
  // chooses with, or a pane that takes the focus on a click).
  static bool IsTabStop(NimUIPane* pane);
  // Whether the pane is of a kind that holds the keyboard at all, shown or not: a control a user
  // types into or chooses with, or a pane that takes the focus on a click.
  static bool TakesFocus(NimUIPane* pane);
  // Whether the keyboard is on the pane or on one inside it.
  static bool HoldsFocus(const NimUIPane* pane);
  // Gives the keyboard to the first tab stop inside the pane, in tab order; false when it has none.
  static bool FocusFirstStop(NimUIPane* pane);
  // A pane that goes stops being any of the window's remembered panes.
  void ForgetPane(NimUIPane* pane);

  // Leaves the previous document (which has the window deleted later), joins the new one (null for
  // none), takes over its modified state and puts it on the command chain when the window is on it.
  void SetDocument(NimUIDocument* document);
  NimUIDocument* GetDocument() const { return mDocument; }
  // Puts the document on the command chain's first side chain when the window is a chain target.
  void RefreshDocumentChain();
  // The document went without the window: it forgets it, without leaving it again.
  void ForgetDocument(const NimUIDocument* document);
  bool IsModified() const { return mModified; }

  NimUIPaneWindowPane* GetRootPane() const { return mRootPane; }
  NimUIWindowImp* GetImp() const { return mImp.get(); }
  uint32_t GetAttributes() const { return mAttributes; }
  uint32_t GetWindowID() const { return mWindowID; }
  bool IsDocumentWindow() const { return (mAttributes & kKindMask) == kKindDocument; }
  // A dialog, tool or secondary window (kinds 2 to 9) that is not the program's frame window.
  bool IsDialogKind() const;
  bool IsFloating() const { return !IsDocumentWindow() && (mAttributes & kClassMask) == kClassFloating; }
  bool IsModal() const { return !IsDocumentWindow() && (mAttributes & kClassMask) == kClassModal; }
  int32_t GetThemeVariant() const { return mThemeVariant; }
  // 5 for regular windows, 4 and 3 for the two smaller variants.
  int32_t GetSpacing() const;
  int32_t GetCursorID() const { return mCursorID; }
  void SetCursorID(int32_t cursor) { mCursorID = cursor; }
  uint32_t GetPersistFlags() const { return mPersistFlags; }
  void SetPersistFlags(uint32_t flags) { mPersistFlags = flags; }
  // Counters the description builder reads and advances. Group ids from 1 up are the builder's;
  // 0 stands for no group.
  int32_t GetGroupCounter() const { return mGroupCounter; }
  void SetGroupCounter(int32_t counter) { mGroupCounter = counter; }
  uint32_t GetAutomaticPaneID() const { return mAutomaticPaneID; }
  void SetAutomaticPaneID(uint32_t id) { mAutomaticPaneID = id; }
  // The edge-alignment groups of the window's panes.
  PaneEdgeAligner* GetEdgeAligner() const { return mAligner.get(); }
  // The groups that follow the window's right or bottom edge when it is resized (the description's
  // top-level 'rear' entries).
  const std::vector<int32_t>& GetResizeGroups() const { return mResizeGroups; }
  void AddResizeGroup(int32_t groupID);

  // "NimUIPreferences" / "Windows" / the window id / the instance number (unless persistence flag
  // 0x0001). Find-only answers null where a level is missing; a missing instance group falls back
  // to the group named 1.
  NimSys::NoxPreferencesGroupRef GetPrefsGroup(bool findOnly);
  NimSys::NoxPreferencesGroupRef FindPrefsGroup() { return GetPrefsGroup(false); }
  // Persistence flags: 0x0001 one group per window id, 0x0010 never automatically, 0x0100 also the
  // content size, 0x0200 on. Saving and restoring need one of 0x0001, 0x0100, 0x0200.
  static constexpr uint32_t kPersistByID = 0x0001;
  static constexpr uint32_t kPersistNever = 0x0010;
  static constexpr uint32_t kPersistSize = 0x0100;
  static constexpr uint32_t kPersistOn = 0x0200;
  // The panes' states, the content origin ("OriginX", "OriginY"), the size with 0x0100 ("Width",
  // "Height", the unshaded one when shaded), "Visible" and "WindowShaded".
  void SaveGeometry();
  // False when the flags do not allow it or nothing was saved. Visibility and shading come back
  // for floating windows only.
  bool RestoreGeometry();
  // From the "Geometry" sub-group of a group the caller keeps ("X", "Y", "Width", "Height",
  // "WindowShaded").
  bool RestoreGeometryFrom(const NimSys::NoxPreferencesGroupRef& group);

 protected:
  // Reads the description, creates the platform window and builds the content.
  void InitFromDescription(const NimUIDescriptionEntry* description);
  void BuildContent(const NimUIDescriptionEntry* description);
  // The root pane's edges become members of the window's own edge groups.
  void JoinWindowEdgeGroups();

 private:
  struct StringContext {
    const NimUIIdName* table;
    uint32_t context;
    std::string collection;
  };

  bool HitButton(uint32_t paneID, uint32_t modifiers);
  bool PersistenceAllowed() const;
  void MoveIntoScreen();
  // A window never shows larger than the work area of its screen: it shrinks to what fits (a
  // scrolling page scrolls, and the window scrolls what its pages cannot) and moves wholly into it.
  void FitIntoWorkArea();
  // The work area of the monitor a frame stands on: the one under its middle, or for a frame
  // larger than its monitor the one under its top left corner; empty off every monitor.
  static NimUIRect WorkAreaUnder(const NimUIRect& frame);
  NimUIPane* DeepestPaneAt(const NimUIPoint& contentPoint) const;

  // The desktop's Window menu follows every change of visibility.
  static void WindowMenuChanged();

  int32_t mRememberedSize = 0;
  bool mTemporarilyHidden = false;
  const NimUIIdName* mStringTable = nullptr;
  uint32_t mStringContext;
  std::string mStringCollection;
  int32_t mThemeVariant = 0;
  NimUIDocument* mDocument = nullptr;
  uint32_t mAttributes = 0;
  uint32_t mWindowID;
  std::u16string mTitle;
  NimUIPaneWindowPane* mRootPane = nullptr;
  NimUIRect mContentRect;
  int32_t mMinWidth = 0;
  int32_t mMinHeight = 0;
  int32_t mMaxWidth = 0;
  int32_t mMaxHeight = 0;
  int32_t mStandardWidth = 0;
  int32_t mStandardHeight = 0;
  bool mModified = false;
  uint32_t mDefaultButtonID = 0;
  bool mDismissed = false;
  uint32_t mCancelButtonID = 0;
  NimUIPane* mFocusedPane = nullptr;
  std::u16string mMenuTitle;
  bool mHideOnClose = false;
  bool mNarrowerThanContent = false;
  bool mLowerThanContent = false;
  // Set while the window is cut to the screen's work area.
  bool mFittingIntoWorkArea = false;
  uint32_t mPersistFlags = 0;
  std::vector<StringContext> mStringContextStack;
  bool mDeletePending = false;
  NimUIPane* mClickedPane = nullptr;
  int32_t mCursorID = 0;
  int32_t mGroupCounter = 1;
  uint32_t mAutomaticPaneID = 0;
  std::map<uint32_t, std::string> mResources;
  std::vector<int32_t> mResizeGroups;
  std::unique_ptr<PaneEdgeAligner> mAligner;
  std::unique_ptr<NimUIWindowImp> mImp;
};
