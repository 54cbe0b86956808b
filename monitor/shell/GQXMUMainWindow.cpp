/*
 * Builds the main window around its views and switches between them. The constructor files each
 * view's tool row, upper pane and lower pane under the view's index in three card layouts, and
 * ChangeView turns all three to one index while it stops the old view's observing and starts the
 * new one's. Tab changes and SelectView both go through ChangeView, which keeps mCurrent, the
 * cards, the title and the tabs in step. Dropped files go to the import hook or to view 0. A
 * single holder owns the window, which GetMainWindow makes on demand.
 */
#include "monitor/shell/GQXMUMainWindow.h"

#include <vector>

#include "base/container/GTable.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/dragdrop/NimUIDragParameter.h"
#include "gui/dragdrop/NimUIDropParameter.h"
#include "gui/dragdrop/NimUIFileSpecMimeData.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/splitview/NimUIPaneSplitView.h"
#include "monitor/shell/GQXMUMainHotFolderView.h"
#include "monitor/shell/GQXMUMainLogsView.h"
#include "monitor/shell/GQXMUMainProgressView.h"
#include "monitor/shell/GQXMUMainWindowEventLogMenuButton.h"
#include "monitor/shell/GQXMUShellHooks.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauImageTabs.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/file/NoxFileSpecURL.h"

using NimSys::FourCharCode;

namespace {
constexpr char kImageGroup[] = "QXMW";
constexpr int kTitleText = 41000000;
constexpr int kHiddenTitleText = 41000001;
constexpr int kShowMainWindowCommand = 17;
constexpr int32_t kSpacing = 5;
constexpr int32_t kMinimumWidth = 700;
constexpr int32_t kMinimumHeight = 400;
constexpr int32_t kTabStripWidth = 32;

// The holder is made on first use and shared by the three functions at the end and by the window's
// destructor.
std::unique_ptr<GQXMUMainWindow>& MainWindowHolder() {
  static std::unique_ptr<GQXMUMainWindow> window;
  return window;
}

GQXMTTools* Tools() { return GetMonitorTools(); }

void ImportThroughHotFolderView(GQXMUMainView* view, const GTable<GPathName>& paths) {
  // With no paths or no view the import ends here, before the hook is asked.
  if (paths.Count() == 0 || view == nullptr) return;
  if (GetShellHooks().importFiles) {
    GetShellHooks().importFiles(paths);
    return;
  }
  // An installed createMainView hook may supply another class for view 0; the cast then fails and
  // nothing is imported.
  if (auto* hotFolders = dynamic_cast<GQXMUMainHotFolderView*>(view)) {
    std::vector<GPathName> list;
    for (const GPathName& path : paths) list.push_back(path);
    hotFolders->ImportFiles(list);
  }
}

// The views the monitor has; a part that installs a hook of its own replaces them.
std::shared_ptr<GQXMUMainView> MakeView(int index) {
  // With a hook installed its answer is final, even a null one; the constructor passes over an
  // index without a view.
  if (GetShellHooks().createMainView) return GetShellHooks().createMainView(index);
  switch (index) {
    case 0:
      return std::make_shared<GQXMUMainHotFolderView>();
    case 1:
      return std::make_shared<GQXMUMainProgressView>();
    case 2:
      return std::make_shared<GQXMUMainLogsView>();
    default:
      return nullptr;
  }
}
}  // namespace

DroppableContainer::DroppableContainer(NimUIPane* superPane) : NimUIPaneContaining(superPane, NimUIRect()) {}

bool DroppableContainer::DragEnter(NimUIDragParameter* drag) { return DragOver(drag); }

// Accepts a drag only when it carries file specs. DragEnter asks the same question, so the answer
// does not change between entering and moving.
bool DroppableContainer::DragOver(NimUIDragParameter* drag) {
  return drag != nullptr && drag->GetMimeDataMap() != nullptr &&
         drag->GetMimeDataMap()->Contains(NimUIFileSpecMimeData::kMimeType);
}

// Answers true even when nothing could be imported. Files are taken one by one, so if one of three
// dropped URLs cannot be turned into a path, the other two are still imported.
bool DroppableContainer::Drop(NimUIDropParameter* drop) {
  NimUIMimeDataMap* map = drop != nullptr ? drop->GetMimeDataMap() : nullptr;
  auto* files =
      map != nullptr ? dynamic_cast<NimUIFileSpecMimeData*>(map->Get(NimUIFileSpecMimeData::kMimeType)) : nullptr;
  if (files == nullptr) return true;
  GTable<GPathName> paths;
  for (const NimSys::NoxFileSpecURL& url : files->GetFileSpecs()) {
    NimSys::NoxFileSpecURL copy(url);
    NimSys::NoxFileSpec file;
    if (!copy.toFileSpec(file, false)) continue;
    const GPathName path = GauPathFromFileSpec(file);
    if (!path.GetPathString().IsEmpty()) paths.Append(path);
  }
  ImportThroughHotFolderView(mHotFolderView, paths);
  return true;
}

// The order of building matters: the halves are children of the split view, the tabs need the
// images and names collected from the views, and the first ChangeView needs the cards, the tabs
// and the root layout in place.
GQXMUMainWindow::GQXMUMainWindow() : GauWindow(kAttributes, kWindowID) {
  NimUIPane* root = GetRootPane();
  mContainer = new DroppableContainer(root);

  // The split view with its two halves, and the three card layouts.
  mSplit = new NimUIPaneSplitView(mContainer, 0, NimUIPaneSplitView::kStacked);
  auto* upper = new NimUIPaneContaining(mSplit, NimUIRect());
  auto* lower = new NimUIPaneContaining(mSplit, NimUIRect());
  mToolRowCards = new NimUICardLayout();
  mUpperCards = new NimUICardLayout();
  mLowerCards = new NimUICardLayout();

  // The views, each contributing its tool row, its two panes, its tab images and its name.
  std::vector<std::string> selected;
  std::vector<std::string> normal;
  std::vector<std::string> hover;
  std::vector<std::u16string> names;
  for (int index = 0; index < kViewCount; ++index) {
    mViews[static_cast<size_t>(index)] = MakeView(index);
    GQXMUMainView* view = mViews[static_cast<size_t>(index)].get();
    if (view == nullptr) continue;
    auto* row = new NimUIPaneContaining(mContainer, NimUIRect());
    auto* rowLayout = new NimUIBoxLayout(0, 0, 0);
    rowLayout->AddPane(view->CreateToolRow(row), 1, 0, 0);
    row->SetLayout(rowLayout);
    // The card number is the view's index in all three layouts, so ChangeView can turn them with
    // the same number.
    mToolRowCards->AddCard(index, row);
    mUpperCards->AddCard(index, view->CreateUpperPane(upper));
    mLowerCards->AddCard(index, view->CreateLowerPane(lower));
    selected.push_back(view->GetTabImageS());
    normal.push_back(view->GetTabImageU());
    hover.push_back(view->GetTabImageO());
    std::u16string name;
    view->GetName(name);
    names.push_back(name);
  }
  upper->SetLayout(mUpperCards);
  lower->SetLayout(mLowerCards);
  mSplit->AppendView(upper, 1);
  mSplit->AppendView(lower, 1);
  mContainer->SetHotFolderView(mViews[0].get());

  mTabs = new GauImageTabs(mContainer, 0, 1, kImageGroup, selected, normal, hover, "VoidSpace");
  mTabs->SetToolTips(names);
  mTabs->AddListener(this);

  if (Tools() != nullptr && Tools()->mHistoryMgrTool != nullptr) {
    Tools()->mHistoryMgrTool->StartUse();
    // Remembers that StartUse was really called, so that the destructor calls StopUse only to
    // match it.
    mUsingHistory = true;
  }

  mEventButton = new GQXMUMainWindowEventLogMenuButton(mContainer, kEventButtonID);
  mEventButton->AddListener(this);

  mLockButton = new NimUIPaneImagePushButton(mContainer, kLockButtonID, "unlock", kImageGroup);
  if (Tools() != nullptr) {
    // The preferences tool reports changes that can affect the lock image, the command tool the
    // menu commands; both arrive in Update.
    if (Tools()->mPrefsMgrTool != nullptr) Tools()->mPrefsMgrTool->Attach(this);
    if (Tools()->mCommandStateTool != nullptr) Tools()->mCommandStateTool->Attach(this);
  }
  // Sets the image for the password as it is now; later changes come through Update. The button
  // must exist by this point.
  UpdateLockImage();
  mLockButton->AddListener(this);

  // The tool-row cards with the two buttons, a spacer as wide as the tab strip to their left;
  // below them the tabs and the split view; margins of 5 pixels.
  auto* toolRow = new NimUIBoxLayout(0, 0, kSpacing);
  auto* spacer = new NimUIPaneImage(mContainer, 0);
  spacer->SetImageByName("VoidSpace", kImageGroup);
  spacer->ResizeFrameTo(kTabStripWidth, 1);
  toolRow->AddPane(spacer, 0, 0, 0);
  toolRow->AddLayout(mToolRowCards, 1);
  toolRow->AddPane(mEventButton, 0, 0, 0);
  auto* lockBorder = new NimUIBorderLayout(0, kSpacing);
  lockBorder->SetCenterPane(mLockButton, 0, 0);
  toolRow->AddLayout(lockBorder, 0);
  auto* body = new NimUIBoxLayout(0, 0, kSpacing);
  body->AddPane(mTabs, 0, 0, 0);
  body->AddPane(mSplit, 1, 0, 0);
  auto* column = new NimUIBoxLayout(1, 0, kSpacing);
  column->AddLayout(toolRow, 0);
  column->AddLayout(body, 1);
  auto* margins = new NimUIBoxLayout(0, 0, 0);
  auto* leftMargin = new NimUIPaneImage(mContainer, 0);
  leftMargin->SetImageByName("5pxSpace", kImageGroup);
  margins->AddPane(leftMargin, 0, 0, 0);
  margins->AddLayout(column, 1);
  margins->AddLayout(new NimUIAreaLayout(kSpacing, kSpacing), 0);
  // The row inside adds the left and right margins and this column adds the bottom one; nothing is
  // added above the tool row.
  auto* outer = new NimUIBoxLayout(1, 0, 0);
  outer->AddLayout(margins, 1);
  outer->AddLayout(new NimUIAreaLayout(kSpacing, kSpacing), 0);
  mContainer->SetLayout(outer);
  auto* rootLayout = new NimUIBoxLayout(1, 0, 0);
  rootLayout->AddPane(mContainer, 1, 0, 0);
  root->SetLayout(rootLayout);

  // The window is made before the start-up's splash and its content before the server's figures
  // reach it: it shows when the program's loop begins, never empty under the splash.
  ChangeView(0, false);
  SetSizeLimits(kMinimumWidth, kMinimumHeight, 0, 0);
  FitToRootPane();
  Select();
  if (GetShellHooks().registerLockedReceiver) GetShellHooks().registerLockedReceiver(root);
  // Comes last, so that restored geometry is not overwritten by the size fitted to the content
  // above.
  RestoreGeometry();
}

GQXMUMainWindow::~GQXMUMainWindow() {
  GQXMTTools* tools = Tools();
  if (mUsingHistory && tools != nullptr && tools->mHistoryMgrTool != nullptr) tools->mHistoryMgrTool->StopUse();
  if (tools != nullptr) {
    // At shut-down a tool may already have let go of the window, so it is asked to detach only
    // while the window still watches it.
    if (tools->mPrefsMgrTool != nullptr && Watches(tools->mPrefsMgrTool)) tools->mPrefsMgrTool->Detach(this);
    if (tools->mCommandStateTool != nullptr && Watches(tools->mCommandStateTool))
      tools->mCommandStateTool->Detach(this);
  }
  SaveGeometry();
  // At -1 the window is hidden and ChangeView has already stopped the last view, so there is
  // nothing to stop.
  if (mCurrent >= 0 && mViews[static_cast<size_t>(mCurrent)] != nullptr)
    mViews[static_cast<size_t>(mCurrent)]->StopObservingIfNeeded();
  if (GetShellHooks().unregisterLockedReceiver) GetShellHooks().unregisterLockedReceiver(GetRootPane());
  // A window closed through the framework's window list is forgotten, never deleted twice.
  if (MainWindowHolder().get() == this) static_cast<void>(MainWindowHolder().release());
  // The views go with the members, before the window's panes, which they only point to.
}

GQXMUMainView* GQXMUMainWindow::GetView(int index) const {
  // -1, the hidden state, also gives null; ChangeView relies on this when it looks up the current
  // view.
  if (index < 0 || index >= kViewCount) return nullptr;
  return mViews[static_cast<size_t>(index)].get();
}

int GQXMUMainWindow::SelectView(int index) { return ChangeView(index, true); }

// Returns the index that is current after the call, so a refused index gives back the old one.
// Going from 0 to 1 stops view 0, sets mCurrent to 1, starts view 1 and returns 1; -1 stops the
// current view, hides the window and returns -1.
int GQXMUMainWindow::ChangeView(int index, bool show) {
  if (index == mCurrent) return mCurrent;
  if (index < -1 || index >= kViewCount) return mCurrent;
  if (GQXMUMainView* current = GetView(mCurrent)) current->StopObservingIfNeeded();
  if (index == -1) {
    Hide();
    SetTitle(GauLocalizedString(kHiddenTitleText));
    mCurrent = -1;
    return mCurrent;
  }
  if (show) Show();
  // Set before the tabs are changed below: if they report that change as 'pvlu', SelectView gets
  // the index that is already current and returns at once.
  mCurrent = index;
  GQXMUMainView* view = GetView(index);
  std::u16string name;
  if (view != nullptr) {
    // Observing starts before the cards turn, so the view can refresh its panes before they come
    // into sight.
    view->StartObservingIfNeeded();
    view->GetName(name);
  }
  mToolRowCards->ShowCard(index);
  mUpperCards->ShowCard(index);
  mLowerCards->ShowCard(index);
  // The title text is a pattern that takes the view's name; an index without a view leaves the
  // name empty.
  GString title = GGetString(kTitleText);
  title.Format(WStringToGString(name));
  SetTitle(GStringToWString(title));
  // The cards that now show may need other sizes than the old ones, so the layout runs after all
  // three have turned.
  GetRootPane()->Layout();
  mTabs->SetSelectedIndex(index);
  return mCurrent;
}

void GQXMUMainWindow::ImportFiles(const GTable<GPathName>& paths) {
  ImportThroughHotFolderView(mViews[0].get(), paths);
}

void GQXMUMainWindow::BringToUser() {
  ShowIfTemporarilyHidden();
  Show();
  Select();
}

bool GQXMUMainWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                      NimSys::BroadcastParameter* parameter) {
  // Null when the sender is not a pane. Each test below checks for that first, because a null pane
  // would otherwise equal a member that is not built yet.
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (pane != nullptr && pane == mEventButton && message == FourCharCode("pope")) {
    // A parameter of another type gives null: the message still counts as handled, but the history
    // tool is not asked for events.
    auto* chosen = dynamic_cast<NimSys::BroadcastSingleParameter<uint32_t>*>(parameter);
    if (chosen != nullptr && Tools() != nullptr && Tools()->mHistoryMgrTool != nullptr)
      Tools()->mHistoryMgrTool->AskSpecialEvents(chosen->GetValue() == GQXMUMainWindowEventLogMenuButton::kCompleteLog);
    return true;
  }
  if (pane != nullptr && pane == mLockButton && message == FourCharCode("phit")) {
    if (GetShellHooks().showLockSettingsWindow) GetShellHooks().showLockSettingsWindow();
    return true;
  }
  if (pane != nullptr && pane == mTabs && message == FourCharCode("pvlu")) {
    // ChangeView writes the index back to the tabs, so tabs and view agree whichever of them
    // started the change.
    SelectView(mTabs->GetSelectedIndex());
    return true;
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

// Always refuses the close, because closing this window means quitting the program, and the posted
// quit takes care of that.
bool GQXMUMainWindow::QueryClose() {
  // Posted, so that the quit's questions run in the main loop and not inside the close request.
  if (NimUIApplication* application = NimUIApplication::Get()) {
    application->PostEvent(
        new NimUIEvent(FourCharCode("quit")),
        [](NimUIEvent*) {
          // The application is looked up again, since the event runs later and the earlier pointer
          // may no longer hold.
          if (NimUIApplication* current = NimUIApplication::Get()) current->Quit();
        },
        this);
  }
  return false;
}

// Without the monitor's tools there is no sender to compare with, so the event is ignored.
void GQXMUMainWindow::Update(GSubject* subject, int event) {
  GQXMTTools* tools = Tools();
  if (tools == nullptr) return;
  if (subject == tools->mPrefsMgrTool && (event == 10 || event == 65)) {
    UpdateLockImage();
  } else if (subject == tools->mCommandStateTool && event == kShowMainWindowCommand) {
    BringToUser();
  } else if (subject == tools->mCommandStateTool && event == GQXMTCommandStateTool::kLockSettingsCommand) {
    if (GetShellHooks().showLockSettingsWindow) GetShellHooks().showLockSettingsWindow();
  }
}

void GQXMUMainWindow::UpdateLockImage() {
  GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool();
  // A lock password that is not empty means locked; a missing preferences tool counts as unlocked.
  const char* name = prefs != nullptr && !prefs->GetLockPassword().IsEmpty() ? "lock" : "unlock";
  // mLockImage remembers the name last set, so preference events that leave the lock state alone
  // do not load the images again.
  if (mLockImage == name) return;
  mLockImage = name;
  mLockButton->SetImages(name, kImageGroup);
}

GQXMUMainWindow* GetMainWindow() {
  std::unique_ptr<GQXMUMainWindow>& holder = MainWindowHolder();
  // The holder is filled only after the constructor has finished, so FindMainWindow still gives
  // null while the window is being built.
  if (holder == nullptr) holder = std::make_unique<GQXMUMainWindow>();
  return holder.get();
}

GQXMUMainWindow* FindMainWindow() { return MainWindowHolder().get(); }

// The holder is emptied before the window is deleted, so FindMainWindow gives null during the
// destructor. Without a window this does nothing.
void ReleaseMainWindow() { std::unique_ptr<GQXMUMainWindow> window(MainWindowHolder().release()); }
