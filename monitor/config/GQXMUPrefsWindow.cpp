/*
 * Builds the preferences window, switches between its pages and turns its buttons into saving or
 * reverting the preferences tool. A page is known by one key, which serves as its index in the
 * tables, its card and its row in the category tree. ShowPage is the centre: the manager calls it
 * to open the window, and a new tree selection reaches it through ListenToMessage. mShownKey names
 * the page that may observe the tool, so that page is stopped before a save, a revert or a page
 * change. The manager owns the single window and is told when it goes.
 */
#include "monitor/config/GQXMUPrefsWindow.h"

#include <algorithm>
#include <vector>

#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/model/NimUITreePath.h"
#include "gui/model/NimUITreeSelection.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/splitview/NimUIPaneSplitView.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/config/GQXMULocking.h"
#include "monitor/config/GQXMUPrefsPaneCleanup.h"
#include "monitor/config/GQXMUPrefsPaneColor.h"
#include "monitor/config/GQXMUPrefsPaneEMail.h"
#include "monitor/config/GQXMUPrefsPaneFolders.h"
#include "monitor/config/GQXMUPrefsPaneFonts.h"
#include "monitor/config/GQXMUPrefsPaneGeneral.h"
#include "monitor/config/GQXMUPrefsPaneLanguages.h"
#include "monitor/config/GQXMUPrefsPaneMutators.h"
#include "monitor/config/GQXMUPrefsPanePersonalInfo.h"
#include "monitor/config/GQXMUPrefsPaneProcessing.h"
#include "monitor/config/GQXMUPrefsPaneUpdates.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauHelpAreas.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauTree.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;

constexpr uint32_t kWindowAttributes = 4611;
constexpr uint32_t kPersistFlags = 0x110;
// Indexed by page key, as are kCategoryHelp and the cases of MakePage; a page added or moved must
// change in all of them and in kCreationOrder.
constexpr int32_t kPageTitles[GQXMUPrefsWindow::kPageCount] = {
    41003014, 41003003, 41003001, 41003004, 41003005, 41003007, 41003008, 41003009, 41003010, 41003012, 41003011};
constexpr int32_t kCategoryHelp[GQXMUPrefsWindow::kPageCount] = {
    41003600, 41003605, 41003608, 41003612, 41003617, 41003623, 41003626, 41003633, 41003649, 41003653, 41003654};
// The order in which the pages are made.
constexpr int32_t kCreationOrder[GQXMUPrefsWindow::kPageCount] = {2, 1, 3, 4, 5, 6, 7, 8, 10, 9, 0};

// The key must be 0 to 10, since it indexes kPageTitles before the switch is reached. The default
// case makes the page of key 10.
GQXMUPrefsPane* MakePage(int32_t key, NimUIPane* parent) {
  const std::u16string title = GQXMUText(kPageTitles[key]);
  switch (key) {
    case 0:
      return new GQXMUPrefsPaneGeneral(title, parent, 0, nullptr);
    case 1:
      return new GQXMUPrefsPaneLanguages(title, parent, 0, nullptr);
    case 2:
      return new GQXMUPrefsPaneFolders(title, parent, 0, nullptr);
    case 3:
      return new GQXMUPrefsPaneProcessing(title, parent, 0, nullptr);
    case 4:
      return new GQXMUPrefsPaneCleanup(title, parent, 0, nullptr);
    case 5:
      return new GQXMUPrefsPaneFonts(title, parent, 0, nullptr);
    case 6:
      return new GQXMUPrefsPaneMutators(title, parent, 0, nullptr);
    case 7:
      return new GQXMUPrefsPaneColor(title, parent, 0, nullptr);
    case 8:
      return new GQXMUPrefsPaneEMail(title, parent, 0, nullptr);
    case 9:
      return new GQXMUPrefsPanePersonalInfo(title, parent, 0, nullptr);
    default:
      return new GQXMUPrefsPaneUpdates(title, parent, 0, nullptr);
  }
}

void DebugLine(const char* text) { GQXCDebugOutput::Write(GString(text)); }

// Set by the manager's constructor and cleared by its destructor, so it is null while there is no
// manager.
GQXMUPrefsMgr* sInstance = nullptr;
}  // namespace

// Builds the panes, lays them out and measures the result, but does not show the window; ShowPage
// does that.
GQXMUPrefsWindow::GQXMUPrefsWindow(GQXMUPrefsMgr* manager)
    : GauWindow(kWindowAttributes, FourCharCode("QXPW")), mManager(manager) {
  // Comes before the first GQXMUText call, because the titles and labels below are looked up by
  // number.
  GQXMURegisterConfigStrings();
  DebugLine("start creating prefs window");
  DebugLine("prefs mgr tool is activated");
  NimUIPaneWindowPane* root = GetRootPane();
  auto* split = new NimUIPaneSplitView(root, 0, NimUIPaneSplitView::kSideBySide);
  auto* left = new NimUIPaneContaining(split, 0, nullptr);
  auto* right = new NimUIPaneContaining(split, 0, nullptr);
  mCards = new NimUICardLayout();
  // Pages are made in one order but stored by key, so the cards and tree rows can follow in key
  // order. kCreationOrder must hold each key once: a missing one would leave a null page for the
  // loops below.
  for (int32_t key : kCreationOrder) mPages[key] = MakePage(key, right);
  for (int32_t key = 0; key < kPageCount; ++key) mCards->AddCard(key, mPages[key]);
  right->SetLayout(mCards);

  // The categories: one child of a root without text per page, in key order, holding its title.
  auto* titles = new GTreeNode<NonExpandableString>(NonExpandableString());
  for (int32_t key = 0; key < kPageCount; ++key)
    new GTreeNode<NonExpandableString>(NonExpandableString(WStringToGString(mPages[key]->GetTitle())), titles);
  CategoryTree::Change fill(CategoryTree::kReplaceRoot, titles);
  mCategories.Apply(fill);
  mTreePart = left;
  mTree = new CategoryView(left, &mCategories);
  mTree->SetRootVisible(false);
  mTree->SetSelectionMode(NimUIPaneTreeView::kSingleSelection);
  // No words on the screen stand for the page list; a screen reader hears what it is.
  mTree->GetImp()->SetAccessibleName(GQXMUText(41001009));
  auto* leftLayout = new NimUIBoxLayout(1, 0, 0);
  leftLayout->AddPane(mTree, 1, 0, 0);
  left->SetLayout(leftLayout);
  split->AppendView(left, 0);
  split->AppendView(right, 1);

  mButtons = new NimUIPaneYesNo(root, 0);
  mButtons->SetYesText(GQXMUText(11));
  mButtons->SetCancelText(GQXMUText(12));
  mButtons->SetApplyText(GQXMUText(17));
  mHelpButton = new NimUIPaneButton(root, 0, GQXMUText(41001002));
  mHelpArea = new NimUIPaneEditText(root, 0, true);
  mHelpArea->SetReadOnly(true);
  mHelpArea->SetPreferredSize(0, kHelpHeight);
  // No words stand beside the help area: it is named for assistive technology as what it shows.
  mHelpArea->GetImp()->SetAccessibleName(GQXMUText(41001008));
  // The button row may lack a button, so the getters' results are tested for null here and
  // wherever help text is set.
  for (NimUIPaneButton* button : {GetOKButton(), GetCancelButton(), GetApplyButton(), mHelpButton})
    if (button != nullptr) button->AddListener(this);

  NimUIBoxLayout* row = GQXMUMakeRow();
  row->AddPane(mHelpButton, 0, 0, 1);
  GQXMUAddStretch(row);
  row->AddPane(mButtons, 0, 0, 1);
  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  column->AddPane(split, 1, 0, 0);
  column->AddLayout(row, 0);
  column->AddPane(mHelpArea, 0, 0, 0);
  root->SetLayout(column);

  SelectCategory(0);
  // Listening only now keeps the first selection from showing the window before it is laid out.
  mTree->AddListener(this);
  mTree->GetSelection()->AddListener(this);
  // The first page is opened by hand. ShowPage(0) would find key 0 equal to mShownKey and skip
  // ShowCard.
  mShownKey = 0;
  mPages[0]->StartObservingIfNeeded();
  mCards->ShowCard(0);
  SetTitle(GQXMUText(41003000));
  mTree->SetColumnNominalWidth(0, mTree->GetPreferredColumnWidth(0));
  root->Layout();
  FitToRootPane();
  split->SetDividerPosition(0, 100);

  RegisterLockedReceiver(root);

  // The fitted size, measured with the help area shown, becomes the minimum size. ToggleHelp
  // lowers and restores that minimum, so it relies on these two members.
  GetContentSize(&mContentWidth, &mContentHeight);
  SetSizeLimits(mContentWidth, mContentHeight, 0, 0);
  GauRegisterHelpArea(root, mHelpArea);
  GauSetHelpText(mHelpButton, 41003657);
  if (GetApplyButton() != nullptr) GauSetHelpText(GetApplyButton(), 41003658);
  if (GetOKButton() != nullptr) GauSetHelpText(GetOKButton(), 41003659);
  if (GetCancelButton() != nullptr) GauSetHelpText(GetCancelButton(), 41003660);
  SetPersistFlags(kPersistFlags);
  if (RestoreGeometry()) {
    // A size saved by an older layout, or none saved at all, never makes the window smaller than
    // its content.
    int32_t width = 0;
    int32_t height = 0;
    GetContentSize(&width, &height);
    // Width and height are raised separately: with a minimum of 800 by 600, a restored 900 by 495
    // becomes 900 by 600. A height saved with the help area hidden can be that low, while a new
    // window starts with it shown.
    if (width < mContentWidth || height < mContentHeight)
      SetContentSize(std::max(width, mContentWidth), std::max(height, mContentHeight));
  }
  // The close box keeps the window and its edits for the next opening.
  SetHideOnClose(true);
}

// Takes down the registrations while the panes still exist. The shown page stops observing before
// the revert, so the tool's changes do not reach a page that is about to go. The manager is told
// unless ForgetManager has cleared the pointer.
GQXMUPrefsWindow::~GQXMUPrefsWindow() {
  for (NimUIPaneButton* button : {mHelpButton, GetApplyButton(), GetOKButton(), GetCancelButton()})
    if (button != nullptr) GauRemoveHelpPane(button);
  GauUnregisterHelpArea(GetRootPane());
  UnregisterLockedReceiver(GetRootPane());
  mPages[mShownKey]->StopObservingIfNeeded();
  if (mManager != nullptr) mManager->WindowGone(this);
  if (GQXMTPrefsMgrTool* tool = GetPrefsMgrTool()) tool->RevertToBackup();
  // The view observes the category tree, which goes with this window's members.
  mTree->GetSelection()->RemoveListener(this);
  // The layout still refers to the tree view, so it is removed before the view is deleted. Left to
  // the base class, the view would outlive mCategories, because members are destroyed before
  // bases.
  mTreePart->SetLayout(nullptr);
  delete mTree;
  mTree = nullptr;
}

GQXMUPrefsPane* GQXMUPrefsWindow::GetPage(int32_t key) const {
  return key >= 0 && key < kPageCount ? mPages[key] : nullptr;
}

NimUIPaneButton* GQXMUPrefsWindow::GetOKButton() const { return mButtons->GetYesButton(); }
NimUIPaneButton* GQXMUPrefsWindow::GetCancelButton() const { return mButtons->GetCancelButton(); }
NimUIPaneButton* GQXMUPrefsWindow::GetApplyButton() const { return mButtons->GetApplyButton(); }

// Safe to call again for the page already shown, which happens when the selection change it causes
// comes back through ListenToMessage.
void GQXMUPrefsWindow::ShowPage(int32_t key) {
  const bool known = key >= 0 && key < kPageCount;
  if (known) {
    if (key != mShownKey) {
      mPages[mShownKey]->StopObservingIfNeeded();
      // Must be set before SelectCategory. The selection message calls ShowPage with the same key,
      // which then takes the other branch and ends the recursion.
      mShownKey = key;
      mPages[key]->StartObservingIfNeeded();
      mCards->ShowCard(key);
      SelectCategory(key);
    } else {
      // OK and Cancel leave the page not observing, so reopening the window on the same page has
      // to start it again.
      mPages[key]->StartObservingIfNeeded();
    }
  }
  if (!IsVisible()) Show();
  if (known) {
    GauRemoveHelpPane(mTree);
    GauSetHelpText(mTree, kCategoryHelp[key]);
    // The pointer still rests on the tree the page was chosen in, so the area would keep the text
    // of the first page it showed: each page's own text shows at once.
    GauShowHelpTextNow(mTree, kCategoryHelp[key]);
  }
}

// Does nothing when the row is already selected, as after a click in the tree, so no further
// message is sent. The path holds just the key because the pages are direct children of the hidden
// root.
void GQXMUPrefsWindow::SelectCategory(int32_t key) {
  NimUITreeSelection* selection = mTree->GetSelection();
  const NimUITreePath row{key};
  if (selection->IsSelected(row)) return;
  // Clearing and selecting are bracketed as one change, since the empty selection between them is
  // not a choice.
  selection->BeginChanges();
  selection->Clear();
  selection->SetSelected(row, true);
  selection->EndChanges();
}

// The shown page does not observe while the tool saves. Apply passes true to resume observing
// because the window stays open; OK passes false because it is hidden. A failed save brings up an
// alert, and the same steps follow; without a tool there is neither save nor alert.
void GQXMUPrefsWindow::Save(bool reobserve) {
  GQXMTPrefsMgrTool* tool = GetPrefsMgrTool();
  mPages[mShownKey]->StopObservingIfNeeded();
  if (tool != nullptr && !tool->Save()) {
    GauShowAlert(GQXMUText(41003015), GQXMUText(41003016), 2, GQXMUText(11), std::u16string(), std::u16string(),
                 std::u16string());
  }
  if (reobserve) mPages[mShownKey]->StartObservingIfNeeded();
}

void GQXMUPrefsWindow::ToggleHelp() {
  int32_t width = 0;
  int32_t height = 0;
  // Measured before the limits change, so that a resize forced by a new minimum does not count
  // twice. With a minimum height of 600, hiding help takes 600 to 495 and showing it gives 495 +
  // 105 = 600.
  GetContentSize(&width, &height);
  if (mHelpShown) {
    mHelpArea->Hide();
    mHelpArea->SetPreferredSize(0, 0);
    // The minimum is lowered before the window shrinks; otherwise the old minimum could hold the
    // height up.
    SetSizeLimits(mContentWidth, mContentHeight - kHelpStep, 0, 0);
    SetContentSize(width, height - kHelpStep);
    mHelpButton->SetText(GQXMUText(41001001));
  } else {
    SetSizeLimits(mContentWidth, mContentHeight, 0, 0);
    mHelpArea->SetPreferredSize(0, kHelpHeight);
    SetContentSize(width, height + kHelpStep);
    mHelpButton->SetText(GQXMUText(41001002));
    mHelpArea->Show();
  }
  GetRootPane()->Layout();
  mHelpShown = !mHelpShown;
}

bool GQXMUPrefsWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                       NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  // The null test matters because a button getter may return null too, and a sender that is no
  // pane would then match it.
  if (message == FourCharCode("phit") && pane != nullptr) {
    GQXMTPrefsMgrTool* tool = GetPrefsMgrTool();
    if (pane == GetOKButton()) {
      // Hidden before saving, so a failure alert appears without the window behind it.
      Hide();
      Save(false);
    } else if (pane == GetApplyButton()) {
      Save(true);
    } else if (pane == GetCancelButton()) {
      Hide();
      // Stopped first, so the revert does not run through the controls of a hidden page. ShowPage
      // starts it again.
      mPages[mShownKey]->StopObservingIfNeeded();
      if (tool != nullptr) tool->RevertToBackup();
    } else if (pane == mHelpButton) {
      ToggleHelp();
    }
  } else if (message == NimUITreeSelection::kSelectionChanged && mTree != nullptr && sender == mTree->GetSelection()) {
    NimUITreeSelection* selection = mTree->GetSelection();
    // An empty selection leaves the current page in place.
    if (!selection->IsEmpty()) {
      // The row is matched to its page by title text and the first match wins, so two pages must
      // not share a title.
      const std::u16string text = mTree->GetRowText(*selection->SelectedBegin());
      for (int32_t key = 0; key < kPageCount; ++key) {
        if (mPages[key]->GetTitle() == text) {
          ShowPage(key);
          break;
        }
      }
    }
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

// Without a command tool the manager still works, but just through OpenPreferences.
GQXMUPrefsMgr::GQXMUPrefsMgr() : mCommandTool(nullptr) {
  GQXMTTools* tools = GetMonitorTools();
  if (tools != nullptr && tools->mCommandStateTool != nullptr) {
    mCommandTool = tools->mCommandStateTool;
    mCommandTool->Attach(this);
  }
  sInstance = this;
}

GQXMUPrefsMgr::~GQXMUPrefsMgr() {
  // Detaches only if the tools still hold the same command tool; otherwise the stored pointer may
  // refer to one that is gone.
  if (mCommandTool != nullptr && GetMonitorTools() != nullptr && GetMonitorTools()->mCommandStateTool == mCommandTool)
    mCommandTool->Detach(this);
  if (mWindow != nullptr) {
    GQXMUPrefsWindow* window = mWindow;
    // Both links are cut before the delete, so the window's destructor does not call back into a
    // manager that is being destroyed.
    mWindow = nullptr;
    window->ForgetManager();
    window->AttemptClose();
    // The window is set to hide on close, so closing it does not take the place of deleting it.
    delete window;
  }
  if (sInstance == this) sInstance = nullptr;
}

GQXMUPrefsMgr* GQXMUPrefsMgr::GetInstance() { return sInstance; }

void GQXMUPrefsMgr::Update(GSubject* subject, int event) {
  // The null test keeps a null subject from matching when no command tool was found.
  if (subject == mCommandTool && subject != nullptr && event == kPreferencesCommand) OpenPreferences(0);
}

// A window closed by its close box, OK or Cancel still exists and is used again, on the requested
// page.
void GQXMUPrefsMgr::OpenPreferences(int32_t page) {
  if (mWindow == nullptr) mWindow = new GQXMUPrefsWindow(this);
  mWindow->ShowPage(page);
  mWindow->Select();
}

// Keeps mWindow from dangling when the window is deleted by someone else; the next OpenPreferences
// then makes a new one.
void GQXMUPrefsMgr::WindowGone(GQXMUPrefsWindow* window) {
  if (mWindow == window) mWindow = nullptr;
}
