/*
 * Builds the editor window: a tree of page titles beside a stack of cards, with a status line,
 * buttons and a help text below. A tree selection is mapped by its path to a page, whose card
 * index SelectCard uses to bring it up, so that the page on show is the one observing the editor.
 * The editor object is the shared state: pages write to it, and Update notes that it was edited.
 * The buttons end in HandleClose and other ways of closing in QueryClose; both report the outcome
 * to the listener before the window goes.
 */
#include "monitor/config/GQXMUEditorWindow.h"

#include <algorithm>

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/layout/NimUIPaneLayout.h"
#include "gui/model/NimUITreePath.h"
#include "gui/model/NimUITreeSelection.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/screen/NimUIScreens.h"
#include "gui/splitview/NimUIPaneSplitView.h"
#include "monitor/config/GQXMUEditorCreateWindow.h"
#include "monitor/config/GQXMUEditorPane.h"
#include "monitor/config/GQXMUEditorPaneColor.h"
#include "monitor/config/GQXMUEditorPaneFolders.h"
#include "monitor/config/GQXMUEditorPaneFonts.h"
#include "monitor/config/GQXMUEditorPaneGeneral.h"
#include "monitor/config/GQXMUEditorPaneMutators.h"
#include "monitor/config/GQXMUEditorPaneNotification.h"
#include "monitor/config/GQXMUEditorPaneReports.h"
#include "monitor/config/GQXMUEditorPaneSummary.h"
#include "monitor/config/GQXMUEditorPaneVouchPDF.h"
#include "monitor/config/GQXMUEditorSingleErrorPane.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/shell/GQXMUEditorWindowListener.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauHelpAreas.h"
#include "monitor/widgets/GauTree.h"
#include "monitor/widgets/GauWidgetHelpers.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kTitle = 41001000;
constexpr int32_t kDiscardTitle = 41001006;
constexpr int32_t kDiscardText = 41001007;
constexpr uint32_t kPersistFlags = 273;
// The navigation tree's least width, and the room beside its longest title (indent and border).
constexpr int32_t kTreeWidth = 100;
constexpr int32_t kTreeMargin = 24;
// The largest window the editor makes of itself: with its frame and title bar it fits a
// 1280 x 800 screen.
constexpr int32_t kLargestWidth = 1260;
constexpr int32_t kLargestHeight = 760;

// Copies the page nodes into title nodes, child by child in the same order. PaneAt depends on this
// match, since it uses the row indexes of the shown tree to walk the page nodes. The second field
// is true for a node without children.
GTreeNode<GauTreeString>* TitleNode(const GQXMUEditorPaneNode* node) {
  auto* item = new GTreeNode<GauTreeString>(GauTreeString{node->pane->GetTitle(), node->children.IsEmpty()});
  for (int i = 0; i < node->children.Count(); ++i) item->InsertChild(i, TitleNode(node->children[i]));
  return item;
}

// The page of a tree row: the nodes in the tree's order, followed down the row's path.
GQXMUEditorPane* PaneAt(const std::vector<std::unique_ptr<GQXMUEditorPaneNode>>& roots, const NimUITreePath& path) {
  // The path {3, 1} leads to roots[3], then to its child 1, and returns that node's page. An empty
  // or invalid path, or an index outside its level, gives null.
  if (!path.IsValid() || path.GetDepth() == 0) return nullptr;
  const int32_t first = path.GetIndexAt(0);
  if (first < 0 || first >= static_cast<int32_t>(roots.size())) return nullptr;
  const GQXMUEditorPaneNode* node = roots[static_cast<size_t>(first)].get();
  for (int32_t depth = 1; depth < path.GetDepth() && node != nullptr; ++depth) {
    const int32_t index = path.GetIndexAt(depth);
    node = index >= 0 && index < node->children.Count() ? node->children[index] : nullptr;
  }
  return node != nullptr ? node->pane : nullptr;
}
}  // namespace

GQXMUEditorWindow::GQXMUEditorWindow(EditorWindowListener* listener, GQXMTHotFolderEditor* editor)
    : GauWindow(kAttributes, kWindowID),
      mListener(listener),
      mEditor(editor),
      mOwnsEditor(editor != nullptr),
      mTree(new GTreeNode<GauTreeString>(GauTreeString{GString(), false})) {
  // The texts must be registered before the pages below ask for their titles and labels. The
  // editor must not be null: it is used at once, and the window deletes it at the end.
  GQXMUEditorStringsInit();
  mEditor->GSubject::Attach(this);
  GQXMTEditorErrorTool* tool = mEditor->GetErrorTool();
  // Held back until Resume near the end, so the tool does not check half-built pages again and
  // again.
  tool->Suspend();

  NimUIPane* root = GetRootPane();
  mSplit = new NimUIPaneSplitView(root, 0, NimUIPaneSplitView::kSideBySide);
  auto* left = new NimUIPaneContaining(mSplit, 0, nullptr);
  mCardPane = new NimUIPaneContaining(mSplit, 0, nullptr);
  mSplit->AppendView(left, 0);
  mSplit->AppendView(mCardPane, 1);

  // The order of these lines is the order of the rows in the tree and of the cards, so the first
  // one is the page shown at the start.
  mPanes.push_back(new GQXMUEditorPaneGeneral(this, mEditor, mCardPane));
  mPanes.push_back(new GQXMUEditorPaneFolders(this, mEditor, mCardPane));
  mPanes.push_back(new GQXMUEditorPaneReports(this, mEditor, mCardPane));
  mPanes.push_back(new GQXMUEditorPaneMutators(this, mEditor, mCardPane));
  mPanes.push_back(new GQXMUEditorPaneVouchPDF(this, mEditor, mCardPane));
  mPanes.push_back(new GQXMUEditorPaneColor(this, mEditor, mCardPane));
  mPanes.push_back(new GQXMUEditorPaneFonts(this, mEditor, mCardPane));
  mPanes.push_back(new GQXMUEditorPaneNotification(this, mEditor, mCardPane));
  mPanes.push_back(new GQXMUEditorPaneSummary(this, mEditor, mCardPane));

  mCards = new NimUICardLayout;
  // Each page is told the index of its first card and returns how many it added. If the first page
  // adds 2, the next one starts at 2.
  for (GQXMUEditorPane* pane : mPanes) mCardCount += pane->AddCards(mCards, mCardCount);
  for (int32_t card = 0; card < mCardCount; ++card) {
    // Lets a card index lead straight to its page. The cast relies on AddCards putting nothing but
    // editor pages into the layout.
    mCardPanes.push_back(static_cast<GQXMUEditorPane*>(mCards->GetCard(card)));
  }
  auto* cardBox = new NimUIBoxLayout(1, 0, 0);
  cardBox->AddLayout(mCards, 1);
  mCardPane->SetLayout(cardBox);

  GTreeNode<GauTreeString>* titles = new GTreeNode<GauTreeString>(GauTreeString{GString(), false});
  for (GQXMUEditorPane* pane : mPanes) mNodes.emplace_back(pane->BuildTreeNode());
  // Top-level row i stands for mNodes[i]; the root above the rows holds no page and is hidden
  // below.
  for (size_t i = 0; i < mNodes.size(); ++i) titles->InsertChild(static_cast<int>(i), TitleNode(mNodes[i].get()));
  GObservedTree<GauTreeString>::Change change(GObservedTree<GauTreeString>::kReplaceRoot, titles);
  mTree.Apply(change);
  mNavigation = new GauTree<GauTreeString>(left, &mTree);
  mNavigation->SetRootVisible(false);
  mNavigation->SetSelectionMode(NimUIPaneTreeView::kSingleSelection);
  // No words on the screen stand for the page list; a screen reader hears what it is.
  mNavigation->GetImp()->SetAccessibleName(GQXMUEditorText(41001009));
  auto* leftBox = new NimUIBoxLayout(1, 0, 0);
  leftBox->AddPane(mNavigation, 1, 0, 0);
  left->SetLayout(leftBox);
  mNavigation->AddListener(this);
  // The selection is a broadcaster of its own, apart from the tree view, and it is the one that
  // reports a change of row.
  mNavigation->GetSelection()->AddListener(this);

  mButtons = new NimUIPaneYesNo(root, 0);
  mButtons->SetYesText(GQXMUEditorText(11));
  mButtons->SetNoText(GQXMUEditorText(12));
  SetDefaultButton(mButtons->GetYesButton()->GetPaneID());
  SetCancelButton(mButtons->GetNoButton()->GetPaneID());
  mButtons->GetYesButton()->AddListener(this);
  mButtons->GetNoButton()->AddListener(this);
  mHelpButton = new NimUIPaneButton(root, 0, GQXMUEditorText(41001002));
  mHelpButton->AddListener(this);
  mHelpText = new NimUIPaneEditText(root, 0, true);
  mHelpText->SetReadOnly(true);
  mStatus = new GQXMUEditorSingleErrorPane(root, mEditor);
  // Started before the tool resumes, so that what the tool then reports can reach the status line.
  mStatus->StartObserving();

  auto* statusRow = new NimUIBoxLayout(0, 0, 5);
  statusRow->AddPane(mStatus, 1, 0, 1);
  auto* buttonRow = new NimUIBoxLayout(0, 0, 5);
  buttonRow->AddPane(mHelpButton, 0, 1, 1);
  buttonRow->AddLayout(new NimUIAreaLayout(0, 0), 1);
  buttonRow->AddPane(mButtons, 0, 1, 1);
  auto* column = new NimUIBoxLayout(1, 5, 5);
  column->AddPane(mSplit, 1, 0, 0);
  column->AddLayout(statusRow, 0);
  column->AddLayout(buttonRow, 0);
  mHelpText->SetMinimumSizeFloor(0, kHelpHeight);
  // Hidden, the help takes no room: the buttons stay at the window's bottom edge.
  mHelpLayout = new NimUIPaneLayout(mHelpText, 0, 0);
  column->AddLayout(mHelpLayout, 0);
  root->SetLayout(column);

  // The first row is selected and its page observes the editor.
  mCurrentCard = 0;
  mCards->ShowCard(0);
  // ListenToMessage ignores the selection while mBuilt is false, so this does not reach
  // SelectCard. The card, the observing and the help text are therefore set by hand here.
  mNavigation->GetSelection()->SetSelected(NimUITreePath{0}, true);
  mCardPanes[0]->StartObservingIfNeeded();
  ShowHelpFor(mCardPanes[0]);

  // Everything the pages changed while they were built is checked once.
  tool->Resume();

  GauRegisterHelpArea(root, mHelpText);
  SetTitle(GQXMUEditorFormat(kTitle, GStringToWString(mEditor->GetName())));
  mNavigation->SetColumnNominalWidth(0, mNavigation->GetPreferredColumnWidth(0));
  // The tree is at least 100 wide, and as wide as its longest title, so no page name is cut.
  const int32_t treeWidth = std::max<int32_t>(kTreeWidth, mNavigation->GetPreferredColumnWidth(0) + kTreeMargin);
  // A preferred column width of 150 gives 150 + 24 = 174, while 60 gives 84 and is raised to 100.
  left->SetMinimumSizeFloor(treeWidth, 0);
  FitToRootPane();
  Select();
  mSplit->SetDividerPosition(0, treeWidth);
  // Taken with the help area still shown. mWidth and mHeight stay the base for the size limits in
  // FitOnScreen and ToggleHelp, so they must be read before either runs and before an earlier
  // geometry is restored.
  GetContentSize(&mWidth, &mHeight);
  FitOnScreen();
  SetPersistFlags(kPersistFlags);
  RestoreGeometry();
  // Wholly on the screen, wherever it was placed or restored.
  int32_t dh = 0;
  int32_t dv = 0;
  if (ConstrainOffsetToScreen(&dh, &dv)) MoveBy(dh, dv);
  mBuilt = true;
}

GQXMUEditorWindow::~GQXMUEditorWindow() {
  // Detached first, so that nothing done during the teardown calls Update on a window that is half
  // gone.
  if (Watches(mEditor)) mEditor->GSubject::Detach(this);
  SaveGeometry();
  GauUnregisterHelpArea(GetRootPane());
  // The pages and the status line observe the editor, so they go before it does.
  GetRootPane()->SetLayout(nullptr);
  // The tree view and the pages go with the split view. The tree view goes before mTree, the data
  // it shows, which as a member outlives this body.
  delete mSplit;
  delete mStatus;
  // These lists only point to pages already deleted with the split view, so they are emptied and
  // nothing in them is deleted.
  mCardPanes.clear();
  mPanes.clear();
  if (mOwnsEditor) delete mEditor;
}

GQXMUEditorPane* GQXMUEditorWindow::GetCurrentPane() const {
  // Null while no card has been chosen or the index lies outside the list; callers test for it
  // where that can happen.
  return mCurrentCard >= 0 && mCurrentCard < static_cast<int32_t>(mCardPanes.size())
             ? mCardPanes[static_cast<size_t>(mCurrentCard)]
             : nullptr;
}

void GQXMUEditorWindow::Update(GSubject* subject, int property) {
  if (subject != static_cast<GSubject*>(mEditor)) return;
  // Changes made while the pages were built are the editor's own defaults, not the user's.
  if (mBuilt && property >= GQXMTHotFolderEditor::eHFE_All && property <= GQXMTHotFolderEditor::eHFE_NonPDFFolders)
    mEdited = true;
  if (property != GQXMTHotFolderEditor::eHFE_Name) return;
  SetTitle(GQXMUEditorFormat(kTitle, GStringToWString(mEditor->GetName())));
}

void GQXMUEditorWindow::ShowHelpFor(GQXMUEditorPane* pane) {
  // A negative id means the page has no help text; the field is then emptied so that the previous
  // page's help does not remain.
  const int32_t id = pane != nullptr ? pane->GetHelpTextId() : -1;
  mHelpText->SetText(id >= 0 ? GQXMUEditorText(id) : std::u16string());
}

void GQXMUEditorWindow::SelectCard(int32_t card) {
  if (card < 0 || card >= mCardCount || card == mCurrentCard) return;
  // The page being left stops observing first, so hidden pages do no work when the editor changes.
  if (GQXMUEditorPane* current = GetCurrentPane()) current->StopObservingIfNeeded();
  mCurrentCard = card;
  // Cannot be null here: card was checked against mCardCount, and the constructor stored one page
  // for each card.
  GQXMUEditorPane* pane = GetCurrentPane();
  pane->StartObservingIfNeeded();
  mCards->ShowCard(card);
  mCardPane->Layout();
  ShowHelpFor(pane);
}

void GQXMUEditorWindow::FitOnScreen() {
  // The window is made for screens from 1280 x 800 up, and never larger than the work area of
  // the screen it shows on: a window that would be taller starts with its help hidden (the Show
  // Help button brings it back), and what is still too large is cut to the limit.
  const NimUIRect area = NimUIScreens::GetWorkArea(-3);
  // A work area of 1366 x 728 gives the limits 1260 x 728. A side reported as 0 or less is ignored
  // and the constant alone applies.
  const int32_t maxWidth = area.Width() > 0 ? std::min(kLargestWidth, area.Width()) : kLargestWidth;
  const int32_t maxHeight = area.Height() > 0 ? std::min(kLargestHeight, area.Height()) : kLargestHeight;
  // Lowered before ToggleHelp can run, because that method uses mWidth for its own limits.
  mWidth = std::min(mWidth, maxWidth);
  SetSizeLimits(mWidth, mHeight, 0, 0);
  if (mHeight > maxHeight && mHelpShown) ToggleHelp();
  int32_t width = 0;
  int32_t height = 0;
  GetContentSize(&width, &height);
  if (width <= maxWidth && height <= maxHeight) return;
  // mHeight means the height with the help shown. With the help hidden it may exceed the limit by
  // kHelpStep, since ToggleHelp subtracts that step for the hidden state.
  mHeight = std::min(mHeight, maxHeight + (mHelpShown ? 0 : kHelpStep));
  // The limits are lowered before the size is cut, so the smaller size is not measured against the
  // old ones.
  SetSizeLimits(mWidth, std::min(height, maxHeight), 0, 0);
  SetContentSize(std::min(width, maxWidth), std::min(height, maxHeight));
}

void GQXMUEditorWindow::ToggleHelp() {
  int32_t width = 0;
  int32_t height = 0;
  // The current size is the starting point, so a size the user has chosen is kept. Hiding takes
  // kHelpStep off the height and showing adds the same amount, which brings the window back to
  // where it was.
  GetContentSize(&width, &height);
  if (mHelpShown) {
    mHelpText->Hide();
    mHelpText->SetMinimumSizeFloor(0, 0);
    mHelpLayout->SetEnabled(false);
    SetSizeLimits(mWidth, mHeight - kHelpStep, 0, 0);
    SetContentSize(width, height - kHelpStep);
    mHelpButton->SetText(GQXMUEditorText(41001001));
  } else {
    SetSizeLimits(mWidth, mHeight, 0, 0);
    mHelpText->SetMinimumSizeFloor(0, kHelpHeight);
    mHelpLayout->SetEnabled(true);
    SetContentSize(width, height + kHelpStep);
    mHelpButton->SetText(GQXMUEditorText(41001002));
    mHelpText->Show();
  }
  // Flipped last, as the branch above depends on the state before the change.
  mHelpShown = !mHelpShown;
  GetRootPane()->Layout();
}

bool GQXMUEditorWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                        NimSys::BroadcastParameter* parameter) {
  if (mBuilt) {
    if (sender == mNavigation->GetSelection() && message == NimUITreeSelection::kSelectionChanged) {
      NimUITreeSelection* selection = mNavigation->GetSelection();
      // An empty selection leaves the current page showing.
      if (!selection->IsEmpty()) {
        GQXMUEditorPane* pane = PaneAt(mNodes, *selection->SelectedBegin());
        if (pane != nullptr) SelectCard(pane->GetCardIndex());
      }
      return true;
    }
    NimUIPane* pane = NimUIPane::AsPane(sender);
    if (message == FourCharCode("phit") && pane != nullptr) {
      if (pane == mButtons->GetYesButton()) {
        HandleClose(false);
        return true;
      }
      if (pane == mButtons->GetNoButton()) {
        HandleClose(true);
        return true;
      }
      if (pane == mHelpButton) {
        ToggleHelp();
        return true;
      }
    }
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

bool GQXMUEditorWindow::CloseWithoutSaving(const GString& error) {
  const int32_t answer = GauShowAlert(GQXMUEditorText(41001003), GStringToWString(error), 1, GQXMUEditorText(41001004),
                                      GQXMUEditorText(41001005), std::u16string(), std::u16string());
  // Answer 2 is the second button text, the one that closes. Any other answer keeps the window
  // open.
  return answer == 2;
}

bool GQXMUEditorWindow::MayDiscardChanges() {
  // An untouched editor closes without a question.
  if (!mEdited) return true;
  // Enter, Escape and the close box keep the editor: only the explicit choice loses the work.
  const int32_t answer = GauShowAlert(GQXMUEditorText(kDiscardTitle), GQXMUEditorText(kDiscardText), 2,
                                      GQXMUEditorText(41001004), std::u16string(), GQXMUEditorText(41001005),
                                      std::u16string());
  // The closing choice sits in the third text position here, hence 3, where CloseWithoutSaving
  // tests for 2.
  return answer == 3;
}

void GQXMUEditorWindow::HandleClose(bool cancel) {
  {
    // This has to come before the tests below: the text may be the user's only change, and mEdited
    // and the list of missing folders must both take it into account.
    NimUIPane* focused = GetFocusedPane();
    // A text being typed reaches the editor when its field loses the focus.
    if (focused != nullptr && focused->GetPaneKind() == FourCharCode("etxt")) focused->ReleaseFocus();
  }
  if (cancel && !MayDiscardChanges()) return;
  if (!cancel) {
    GTable<GString> missing;
    mEditor->CollectMissingFolders(missing);
    if (!missing.IsEmpty()) {
      const int32_t answer = AskCreateMissingFolders(this, missing);
      // Cancel returns to the editor with nothing reported to the listener. An answer that is
      // neither cancel nor create goes on with the folders still missing.
      if (answer == GQXMUEditorCreateWindow::eCancel) return;
      GString failure;
      if (answer == GQXMUEditorCreateWindow::eCreate && !mEditor->CreateMissingFolders(failure)) {
        const int32_t choice =
            GauShowAlert(GQXMUEditorText(41001003), GStringToWString(failure), 1, GQXMUEditorText(41001004),
                         GQXMUEditorText(41001033), std::u16string(), std::u16string());
        // Only choice 2 goes on after folders could not be created; otherwise the user is back in
        // the editor.
        if (choice != 2) return;
      }
    }
  }
  // Done before the listener gets the editor, so the listener sees the message as filled in here.
  GQXMUEditorPaneNotification::FillDefaultMessage(mEditor);
  GString error;
  // The third argument is 0 to save and 1 to abandon. The listener reports a failure by putting
  // text into error.
  if (mListener != nullptr) mListener->EditorWindowDone(this, mEditor, cancel ? 1 : 0, error);
  if (!error.IsEmpty()) {
    if (!CloseWithoutSaving(error)) return;
    // A failed save is given up; an abandon that reported a failure has been given up already.
    GString again;
    // After a failed save the listener is thus called twice, first with 0 and then with 1. An
    // error from the second call is not shown, as the user has already chosen to close.
    if (!cancel && mListener != nullptr) mListener->EditorWindowDone(this, mEditor, 1, again);
  }
  Close();
}

void GQXMUEditorWindow::Close() {
  if (GQXMUEditorPane* current = GetCurrentPane()) current->StopObservingIfNeeded();
  // Set before the attempt, so that QueryClose agrees at once and neither asks the user nor calls
  // the listener a second time.
  mClosing = true;
  // Deletion is deferred because this can run inside a message from one of the window's own
  // buttons.
  if (AttemptClose()) DeleteLater();
}

bool GQXMUEditorWindow::QueryClose() {
  // The outcome has already been reported, by HandleClose or by an earlier pass through here.
  if (mClosing) return true;
  if (!MayDiscardChanges()) return false;
  GString error;
  // A close that did not come through HandleClose counts as abandoning, so the listener gets 1.
  if (mListener != nullptr) mListener->EditorWindowDone(this, mEditor, 1, error);
  if (!error.IsEmpty() && !CloseWithoutSaving(error)) return false;
  // Reached only when the window will close; a refusal above leaves the page observing and the
  // editor usable.
  if (GQXMUEditorPane* current = GetCurrentPane()) current->StopObservingIfNeeded();
  mClosing = true;
  return true;
}
