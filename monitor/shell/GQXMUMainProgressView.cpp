/*
 * Shows the server's jobs in a five-column grid and lets the user pause, resume or cancel them.
 * Tool events and menu commands come in through Update, button hits and selection changes through
 * ListenToMessage, and both lead to the same PauseOrResume and CancelSelectedJobs. StartObserving
 * and StopObserving bracket the time in which the progress tool is in use and the commands can be
 * enabled. The grid may go before or after the view, so each can unhook the other: GridGone clears
 * the view's pointer, Forget the grid's.
 */
#include "monitor/shell/GQXMUMainProgressView.h"

#include <vector>

#include "base/container/GTable.h"
#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/view/NimUIPaneListView.h"
#include "monitor/shell/GQXMUViewPrefs.h"
#include "monitor/shell/GQXMUViewStrings.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTProgressMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauStringModelIntComparator.h"
#include "monitor/widgets/GauTextGrid.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr const char* kImageGroup = "QXMW";
constexpr const char* kPrefsGroup = "QXMProgressList";
constexpr int kColumnCount = 5;
// One width per column, indexed from 0; a width saved in the preferences replaces its entry in
// RestoreProgressColumns.
constexpr int32_t kDefaultWidths[kColumnCount] = {120, 120, 50, 80, 120};
constexpr int kProgressColumn = 3;

constexpr int kTitle = 41000200;
constexpr int kPauseTip = 41000210;
constexpr int kResumeTip = 41000211;
constexpr int kCancelTip = 41000212;
constexpr int kServerNotRunning = 41000206;

std::u16string Text(int id) { return GauLocalizedString(id); }

}  // namespace

// The grid of the view; it tells the view when it is destroyed with its window, so that the view
// saves the column widths while the columns still exist and never reaches a grid that is gone.
class GQXMUProgressGrid : public GauTextGrid {
 public:
  GQXMUProgressGrid(GQXMUMainProgressView* view, NimUIPane* parent, const std::vector<std::u16string>& titles)
      : GauTextGrid(parent, FourCharCode("QXMP"), kColumnCount, true, &titles, 2), mView(view) {}
  ~GQXMUProgressGrid() override {
    // Null after Forget: the view went first and must not be called any more.
    if (mView != nullptr) mView->GridGone();
  }
  void Forget() { mView = nullptr; }

 private:
  GQXMUMainProgressView* mView;
};

// A tool that is passed in wins over the monitor's own. The command tool is attached here and not
// given to AddTool, so pause, cancel and show commands also reach the view while another one is
// shown.
GQXMUMainProgressView::GQXMUMainProgressView(GQXMTProgressMgrTool* progress, GQXMTComponentStatusTool* status,
                                             GQXMTCommandStateTool* commands)
    : mProgress(progress), mStatus(status), mCommands(commands), mPauseImage("pause"), mLightImage("Statuslightred") {
  GQXMURegisterViewStrings();
  GQXMTTools* tools = GetMonitorTools();
  if (mProgress == nullptr && tools != nullptr) mProgress = tools->mProgressMgrTool;
  if (mCommands == nullptr && tools != nullptr) mCommands = tools->mCommandStateTool;
  if (mStatus == nullptr) mStatus = GetComponentStatusTool();
  AddTool(mProgress);
  AddTool(mStatus);
  if (mCommands != nullptr) mCommands->Attach(this);
  // Both commands start disabled, because the view is not shown yet; StartObserving enables them.
  SetCommandsEnabled(false);
}

GQXMUMainProgressView::~GQXMUMainProgressView() {
  // The tools may be gone already at shut-down: only a manager that still holds the view is asked.
  if (mCommands != nullptr && Watches(mCommands)) mCommands->Detach(this);
  // A grid that is still there outlives the view. Its widths are saved now, and Forget keeps its
  // destructor from calling GridGone on a view that no longer exists.
  if (mGrid != nullptr) {
    SaveProgressColumns();
    static_cast<GQXMUProgressGrid*>(mGrid)->Forget();
    mGrid = nullptr;
  }
}

void GQXMUMainProgressView::GetName(std::u16string& name) const { name = Text(kTitle); }

void GQXMUMainProgressView::StartObserving() {
  // Registering first subscribes the monitor to the job manager, so the first full refresh below
  // already lists what it pushes.
  if (mProgress != nullptr) mProgress->StartUse();
  GQXMUMainView::StartObserving();
  // This enables both commands, and the selection rule then takes cancel back when no row is
  // selected. In the opposite order cancel would stay enabled with an empty selection.
  SetCommandsEnabled(true);
  ApplySelectionRule();
}

void GQXMUMainProgressView::StopObserving() {
  if (mProgress != nullptr) mProgress->StopUse();
  GQXMUMainView::StopObserving();
  SetCommandsEnabled(false);
}

NimUIPane* GQXMUMainProgressView::CreateToolRow(NimUIPaneContaining* parent) {
  auto* row = new NimUIPaneContaining(parent, 0, nullptr);
  mPauseButton = new NimUIPaneImagePushButton(row, 0, mPauseImage, kImageGroup);
  mPauseButton->SetToolTipText(Text(kPauseTip));
  mPauseButton->AddListener(this);
  mStopButton = new NimUIPaneImagePushButton(row, 0, "stop", kImageGroup);
  mStopButton->SetToolTipText(Text(kCancelTip));
  mStopButton->AddListener(this);
  auto* layout = new NimUIBoxLayout(0, 5, 5);
  layout->AddPane(mPauseButton, 0, 0, 1);
  layout->AddPane(mStopButton, 0, 0, 1);
  row->SetLayout(layout);
  mToolRowPane = row;
  // The jobs may be paused already when the row is built, so the image and the tip are set from
  // the tool's state. The main window builds this row before the grid, so the selection rule then
  // leaves the stop button disabled.
  UpdatePauseButton();
  ApplySelectionRule();
  return row;
}

NimUIPane* GQXMUMainProgressView::CreateUpperPane(NimUIPaneContaining* parent) {
  std::vector<std::u16string> titles;
  GTable<GString> toolTitles;
  if (mProgress != nullptr) mProgress->GetColumnTitles(toolTitles);
  // The grid gets exactly kColumnCount titles: missing ones become empty, surplus ones are
  // ignored.
  for (int column = 0; column < kColumnCount; ++column) {
    titles.push_back(column < toolTitles.Count() ? GStringToWString(toolTitles[column]) : std::u16string());
  }
  auto* grid = new GQXMUProgressGrid(this, parent, titles);
  mGrid = grid;
  grid->AddListener(this);
  // This column needs a comparator of its own: compared as texts, "100" would sort before "20".
  grid->SetColumnComparator(kProgressColumn, new GauStringModelIntComparator);
  grid->ApplyComparators();
  // Widths are the user's, not shares of the grid's width.
  grid->ResetColumnSizing();
  // The defaults go in first, so a column without a usable saved width keeps its default when the
  // preferences are read next.
  for (int column = 0; column < kColumnCount; ++column) grid->FitColumnWidth(column, kDefaultWidths[column]);
  RestoreProgressColumns();
  mUpperPane = grid;
  // A view that is already observing may have had its full refresh before the grid existed, so the
  // grid is filled here.
  if (IsObserving()) UpdateProgress(GQXMTProgressMgrTool::eListChanged);
  return grid;
}

NimUIPane* GQXMUMainProgressView::CreateLowerPane(NimUIPaneContaining* parent) {
  auto* row = new NimUIPaneContaining(parent, 0, nullptr);
  mStatusLight = new NimUIPaneImage(row, 0);
  mStatusLight->SetImageGroup(kImageGroup);
  // Without the light's images the light is a word ("Running", "Not running") in its place.
  mLightText = new NimUIPaneStaticText(row, 0, std::u16string(), 0);
  mLightCards = new NimUICardLayout();
  mLightCards->AddCard(0, mStatusLight);
  mLightCards->AddCard(1, mLightText);
  mStatusText = new NimUIPaneStaticText(row, 0, std::u16string(), 0);
  // Until the first status arrives this shows the red light that the constructor chose. It needs
  // the image, the text and the cards, so it comes after all three are made.
  ShowLight();
  auto* layout = new NimUIBoxLayout(0, 5, 5);
  layout->AddLayout(mLightCards, 0);
  layout->AddPane(mStatusText, 1, 0, 1);
  row->SetLayout(layout);
  mLowerPane = row;
  if (IsObserving()) UpdateComponentStatus();
  return row;
}

void GQXMUMainProgressView::GridGone() {
  // The save must come first, since SaveProgressColumns does nothing once mGrid is null. The
  // cleared pointer also keeps the view's destructor from saving again.
  SaveProgressColumns();
  mGrid = nullptr;
}

void GQXMUMainProgressView::Update(GSubject* subject, int event) {
  if (subject == nullptr) return;
  if (subject == mCommands) {
    switch (event) {
      case kPauseCommand:
        // Commands can arrive while another view is shown. Coming to the front makes the main
        // window select this view and start its observing before the action runs.
        BringToFront();
        PauseOrResume();
        break;
      case kCancelCommand:
        BringToFront();
        CancelSelectedJobs();
        break;
      case kShowCommand:
        BringToFront();
        break;
      case kSelectAllCommand:
        // Unlike pause and cancel, the two selection commands do not bring the view forward; a
        // view that is not observing ignores them.
        if (IsObserving() && mGrid != nullptr) {
          for (int row = 0; row < mGrid->GetRowCount(); ++row) mGrid->SelectRow(row);
        }
        break;
      case kDeselectAllCommand:
        if (IsObserving() && mGrid != nullptr) mGrid->ClearSelection();
        break;
      default:
        return;
    }
    ApplySelectionRule();
    return;
  }
  if (subject == mProgress) {
    UpdateProgress(event);
  } else if (subject == mStatus) {
    UpdateComponentStatus();
  } else {
    return;
  }
  // A refresh can remove selected rows, so the cancel controls are checked again after it.
  ApplySelectionRule();
}

bool GQXMUMainProgressView::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                            NimSys::BroadcastParameter*) {
  // Every hit of a button ends in 'phit'; an image push button reports 'pvlu' before it, which
  // must not pause and resume at once.
  const bool pressed = message == FourCharCode("phit");
  if (pressed && mPauseButton != nullptr && sender == static_cast<NimSys::Broadcaster*>(mPauseButton)) {
    PauseOrResume();
    return true;
  }
  if (pressed && mStopButton != nullptr && sender == static_cast<NimSys::Broadcaster*>(mStopButton)) {
    CancelSelectedJobs();
    return true;
  }
  if (message == GauTextGrid::kSelectionChanged && mGrid != nullptr &&
      sender == static_cast<NimSys::Broadcaster*>(mGrid)) {
    ApplySelectionRule();
    return true;
  }
  return false;
}

// Chooses by the tool's state at this moment, not by the image on the button. The image is not
// touched here; it follows when the tool reports ePausedChanged or eListChanged.
void GQXMUMainProgressView::PauseOrResume() {
  if (mProgress == nullptr) return;
  if (mProgress->IsPaused()) {
    mProgress->ResumeAllJobs();
  } else {
    mProgress->PauseAllJobs();
  }
}

void GQXMUMainProgressView::CancelSelectedJobs() {
  if (mProgress == nullptr || mGrid == nullptr) return;
  GTable<int> rows;
  // Grid row numbers go to the tool unchanged, which works because FillProgressRow writes the
  // tool's row n into the grid's row n. An empty selection sends no request.
  for (int32_t row : mGrid->GetSelectedRows()) rows.Append(row);
  if (rows.Count() == 0) return;
  mProgress->RemoveJobs(rows);
}

void GQXMUMainProgressView::UpdateProgress(int event) {
  if (mProgress == nullptr) return;
  // Handled before the grid check, so the button follows the tool even when there is no grid.
  if (event == GQXMTProgressMgrTool::eListChanged || event == GQXMTProgressMgrTool::ePausedChanged) {
    UpdatePauseButton();
  }
  if (mGrid == nullptr) return;
  if (event == GQXMTProgressMgrTool::eListChanged) {
    mGrid->BeginUpdate();
    mGrid->SetRowCount(mProgress->GetRowCount());
    for (int row = 0; row < mProgress->GetRowCount(); ++row) FillProgressRow(row);
    mGrid->EndUpdate();
    // A step's text grows as the job goes on ("Processing page 10 of 20"): its column follows.
    mGrid->GetListView()->GrowColumnsToContent();
  } else if (event >= GQXMTProgressMgrTool::eRowChanged) {
    // A row event carries its row number in the event itself: eRowChanged + 3 means that row 3
    // changed.
    const int row = event - GQXMTProgressMgrTool::eRowChanged;
    mGrid->SetRowCount(mProgress->GetRowCount());
    // The list may have shrunk since the event was sent. Returning before BeginUpdate keeps its
    // pairing with EndUpdate intact.
    if (row >= mProgress->GetRowCount()) return;
    mGrid->BeginUpdate();
    FillProgressRow(row);
    mGrid->EndUpdate();
    mGrid->GetListView()->GrowColumnsToContent();
  }
}

// Needs both the grid and the tool, which UpdateProgress has checked. Surplus texts are ignored,
// and with fewer than five texts the remaining cells keep what they had.
void GQXMUMainProgressView::FillProgressRow(int row) {
  GTable<GString> texts;
  mProgress->GetRowTexts(row, texts);
  for (int column = 0; column < kColumnCount && column < texts.Count(); ++column) {
    mGrid->SetCellText(GStringToWString(texts[column]), row, column);
  }
}

// The image shows what a hit would do, so paused jobs give "play". Without a tool the state counts
// as not paused. The name is stored even before the button exists, because CreateToolRow builds
// the button from it.
void GQXMUMainProgressView::UpdatePauseButton() {
  const bool paused = mProgress != nullptr && mProgress->IsPaused();
  mPauseImage = paused ? "play" : "pause";
  if (mPauseButton == nullptr) return;
  mPauseButton->LoadImages(mPauseImage, kImageGroup);
  mPauseButton->SetToolTipText(Text(paused ? kResumeTip : kPauseTip));
}

void GQXMUMainProgressView::UpdateComponentStatus() {
  if (mStatus == nullptr) return;
  GTable<GString> names;
  const int state = mStatus->GetWatchdogStatus(names);
  // Only eOK turns the light green; every other state, a watchdog that has quit included, is red.
  mLightImage = state == GQXMTComponentStatusTool::eOK ? "Statuslightgreen" : "Statuslightred";
  GString text;
  // The watchdog quits when the user stops the server: a state to report, not an error.
  if (state == GQXMTComponentStatusTool::eWatchdogGone)
    text = GGetString(kServerNotRunning);
  else
    mStatus->GetStatusText(text);
  ShowLight();
  if (mStatusText != nullptr) mStatusText->SetText(GStringToWString(text));
}

void GQXMUMainProgressView::ShowLight() {
  if (mStatusLight == nullptr || mLightText == nullptr || mLightCards == nullptr) return;
  GQXMURegisterViewStrings();
  const std::u16string word = GauLocalizedString(mLightImage == "Statuslightgreen" ? 41000274 : 41000275);
  // The result picks the card: 0 shows the image, 1 the word. Both cards get the same word, as
  // tool tip or as text, so the state can be read either way.
  const bool shown = mStatusLight->SetImageName(mLightImage);
  mStatusLight->ChangeText(word);
  mStatusLight->SetToolTipText(word);
  mLightText->SetText(word);
  mLightCards->ShowCard(shown ? 0 : 1);
}

void GQXMUMainProgressView::ApplySelectionRule() {
  // Without a grid nothing counts as selected, so the stop button is disabled.
  const bool selected = mGrid != nullptr && !mGrid->GetSelectedRows().empty();
  if (mStopButton != nullptr) mStopButton->SetEnabled(selected);
  // The command belongs to the shown view only; a hidden view leaves it disabled.
  if (mCommands != nullptr && IsObserving()) mCommands->SetCommandEnabled(kCancelCommand, selected);
}

void GQXMUMainProgressView::SetCommandsEnabled(bool enabled) {
  if (mCommands == nullptr) return;
  mCommands->SetCommandEnabled(kPauseCommand, enabled);
  mCommands->SetCommandEnabled(kCancelCommand, enabled);
}

void GQXMUMainProgressView::RestoreProgressColumns() {
  NimSys::NoxPreferencesGroupRef group = GQXMUViewPrefsGroup(mGrid, kPrefsGroup);
  if (!group) return;
  NimSys::NoxPreferencesGroupRef header = group->GetGroup("Header");
  if (!header) return;
  // Entries are stored by visual position, each naming the column it belongs to. If the entry for
  // position 0 holds logical index 3 and width 90, column 3 becomes 90 wide. Only widths are
  // restored here, not the order of the columns.
  for (int position = 0; position < kColumnCount; ++position) {
    NimSys::NoxPreferencesGroupRef column = header->GetGroup("Column Visual Index=" + std::to_string(position));
    if (!column) continue;
    const int32_t logical = column->GetInteger("Logical Index");
    const int32_t width = column->GetInteger("Width");
    // An entry with an index outside 0 to 4, or with a width that would make its column vanish, is
    // skipped and the default width stays.
    if (logical < 0 || logical >= kColumnCount || width <= 0) continue;
    mGrid->SetColumnWidth(logical, width);
  }
}

// Writes to the same preferences group that RestoreProgressColumns reads. It runs from GridGone or
// from the view's destructor, whichever comes first.
void GQXMUMainProgressView::SaveProgressColumns() {
  if (mGrid == nullptr) return;
  NimSys::NoxPreferencesGroupRef group = GQXMUViewPrefsGroup(mGrid, kPrefsGroup);
  if (group) mGrid->SaveHeaderState(group);
}
