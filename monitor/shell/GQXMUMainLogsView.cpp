/*
 * Shows the processing history as a sortable list with a filter bar above it, a status line below
 * it and buttons for export, statistics and removal. The history tool owns the data: when it
 * reports a new filter or view, the view has the model copy the entries out of the tool's store,
 * and the cells find their entry through that copy by row number. Renderers turn an entry into
 * text, comparators order two entries. User input goes the other way, from filter controls,
 * buttons and menu commands to the tool, whose events then bring the view up to date. The column
 * layout is read from the preferences when the list is built and must be saved while the list
 * still exists.
 */
#include "monitor/shell/GQXMUMainLogsView.h"

#include <cmath>

#include "base/container/GHashTable.h"
#include "base/error/GException.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "monitor/shell/GQXMUStatisticsWindow.h"
#include "monitor/shell/GQXMUViewPrefs.h"
#include "monitor/shell/GQXMUViewStrings.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTHistoryFilter.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTHistoryStore.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauSecureImageMenuButton.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr const char* kImageGroup = "QXMW";
constexpr const char* kPrefsGroup = "QXMLogList82";
// The width a column starts with, and gets again each time it is switched on from the column menu.
constexpr int32_t kColumnWidth = 80;
// A soft limit in string units: it is tested before an event is added, so the finished text can be
// longer.
constexpr int kSpecialEventsLimit = 99;

// The values are the events of the command state tool. Update tests 56 to 62 as one range, so a
// new command placed inside it also brings the view to the front.
enum Command : int {
  eSelectAll = 18,
  eDeselectAll = 19,
  eCommandExportText = 56,
  eCommandExportDetailedText = 57,
  eCommandExportXML = 58,
  eStatistics = 59,
  eRemove = 60,
  eSpecialEvents = 61,
  eShowHistory = 62,
};

// The export menu's items carry the export kind plus one: a menu command 0 means none was chosen.
constexpr uint32_t kExportMenuOffset = 1;

// The history tool's field number of each model column.
constexpr int kColumnFields[LogTableModel::kColumnCount] = {5,  0,  1,  6,  7,  2,  8,  3,  4,  9,  10, 11,
                                                            12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};

// The one slot for the wait function, handed out by reference so that the setter can replace what
// WaitUntilReady later reads.
GQXMUWaitForLogs& TheWait() {
  static GQXMUWaitForLogs wait = nullptr;
  return wait;
}

std::u16string Text(int id) { return GauLocalizedString(id); }

// Null for a null model, for a model of another class and for a cell whose row is past the end of
// the table; callers need just this one test.
const GQXCLogHistory* EntryOf(const NimUIModel* model) {
  auto* cell = dynamic_cast<const DataFieldFromLogModel*>(model);
  return cell != nullptr ? cell->GetEntry() : nullptr;
}

// Rows that do not exist come first, then the order of the values.
template <class Value>
bool LessByEntry(const NimUIModel* a, const NimUIModel* b, const Value& value) {
  const GQXCLogHistory* first = EntryOf(a);
  const GQXCLogHistory* second = EntryOf(b);
  // Two missing entries count as equal: neither is less than the other, as a strict ordering
  // needs.
  if (first == nullptr || second == nullptr) return first == nullptr && second != nullptr;
  return value(*first) < value(*second);
}

GString StartText(const GQXCLogHistory& entry) { return LogDateText(entry.mStartProcessing); }
GString StopText(const GQXCLogHistory& entry) { return LogDateText(entry.mEndProcessing); }
GString SecondsText(const GQXCLogHistory& entry) {
  GString text = GGetString(41103340);
  text.Format(GString(entry.mSecondsProcessing));
  return text;
}
GString OutcomeText(const GQXCLogHistory& entry) { return GGetString(GetHistoryOutcomeLabel(entry)); }

// The document-information texts of columns 15 to 20 and the counts of columns 9 to 14.
GString GQXCLogHistory::*const kTextColumns[] = {&GQXCLogHistory::mTitle,   &GQXCLogHistory::mAuthor,
                                                 &GQXCLogHistory::mSubject, &GQXCLogHistory::mKeywords,
                                                 &GQXCLogHistory::mCreator, &GQXCLogHistory::mProducer};
// The order is fixed by the column numbers: column 9 takes the first member, column 14 the last.
// Renderer and comparator both index this table, so they stay in step.
int32_t GQXCLogHistory::*const kCountColumns[] = {&GQXCLogHistory::mNrCriticalFailures, &GQXCLogHistory::mNrErrors,
                                                  &GQXCLogHistory::mNrFailures,         &GQXCLogHistory::mNrFixes,
                                                  &GQXCLogHistory::mNrWarnings,         &GQXCLogHistory::mNrPages};

// The renderer and comparator of each model column.
NimUIModelRenderer* MakeRenderer(int column) {
  switch (column) {
    case 0:
      return new LogRendererDynamic(&GQXCLogHistory::mInputFileName);
    case 1:
      return new LogRendererStatic(&LogOutputNameText);
    case 2:
      return new LogRendererDynamic(&GQXCLogHistory::mHotFolderName);
    case 3:
      return new LogRendererDynamic(&GQXCLogHistory::mInputSubFolder);
    case 4:
      return new LogRendererStatic(&StartText);
    case 5:
      return new LogRendererStatic(&StopText);
    case 6:
      return new LogRendererStatic(&SecondsText);
    case 7:
      return new LogRendererStatic(&OutcomeText);
    case 8:
      return new LogRendererStatic(&LogSpecialEventsText);
    case 21:
      return new LogRendererDynamicUInt31(&GQXCLogHistory::mMajorPDFVersion);
    case 22:
      return new LogRendererDynamicUInt31(&GQXCLogHistory::mMinorPDFVersion);
    // Columns 9 to 14 and 15 to 20 come here; column 17, for example, takes kTextColumns[2], the
    // subject. A column outside 0 to 22 would read past the tables, so callers must stay within
    // kColumnCount.
    default:
      if (column >= 9 && column <= 14) return new LogRendererDynamicUInt31(kCountColumns[column - 9]);
      return new LogRendererDynamic(kTextColumns[column - 15]);
  }
}

NimUIModelComparator* MakeComparator(int column) {
  // Must cover the same columns as MakeRenderer, though not always by the text shown: seconds and
  // counts are compared as numbers, since as text "10" would come before "9".
  switch (column) {
    case 0:
      return new LogComparatorDynamic(&GQXCLogHistory::mInputFileName);
    case 1:
      return new LogComparatorStringStatic(&LogOutputNameText);
    case 2:
      return new LogComparatorDynamic(&GQXCLogHistory::mHotFolderName);
    case 3:
      return new LogComparatorDynamic(&GQXCLogHistory::mInputSubFolder);
    case 4:
      return new LogComparatorBeginProcessing;
    case 5:
      return new LogComparatorEndProcessing;
    case 6:
      return new LogComparatorDynamicInt32(&GQXCLogHistory::mSecondsProcessing);
    case 7:
      return new LogComparatorStringStatic(&OutcomeText);
    case 8:
      return new LogComparatorStringStatic(&LogSpecialEventsText);
    case 21:
      return new LogComparatorDynamicInt32(&GQXCLogHistory::mMajorPDFVersion);
    case 22:
      return new LogComparatorDynamicInt32(&GQXCLogHistory::mMinorPDFVersion);
    default:
      if (column >= 9 && column <= 14) return new LogComparatorDynamicInt32(kCountColumns[column - 9]);
      return new LogComparatorDynamic(kTextColumns[column - 15]);
  }
}

// A label of the filter tree without its "%1" mark; whether the mark led (the popup then follows
// the cards).
std::u16string ChoiceLabel(int id, bool& markFirst) {
  // "%1 files" gives " files" with markFirst true; "Files %1" gives "Files " with markFirst false.
  // In the second case the last two units are cut without a look at them, so a label that does not
  // lead with the mark has to end with it.
  std::u16string text = Text(id);
  markFirst = text.compare(0, 2, u"%1") == 0;
  if (markFirst) return text.substr(2);
  return text.size() >= 2 ? text.substr(0, text.size() - 2) : std::u16string();
}

}  // namespace

// Returns the previous function so that a caller can put it back. With null installed,
// WaitUntilReady succeeds only when the history is loaded already.
GQXMUWaitForLogs GQXMUSetWaitForLogs(GQXMUWaitForLogs wait) {
  GQXMUWaitForLogs previous = TheWait();
  TheWait() = wait;
  return previous;
}

// --- Texts of the cells ----------------------------------------------------------------------------

GString LogDateText(const GDateTime& date) {
  // The formatted days are compared, not the dates, so the time of day plays no part. An entry of
  // the current day shows its time alone, an older one the day, a space and the time. Since today
  // is taken anew on each call, the text of an entry changes once its day is over.
  GString day;
  date.FormatDate(day, false, GString());
  GString today;
  GDateTime().FormatDate(today, false, GString());
  GString time;
  date.FormatTime(time, false, GString());
  if (day == today) return time;
  day += GString(" ");
  day += time;
  return day;
}

GString LogSpecialEventsText(const GQXCLogHistory& entry) {
  GString text;
  int index = 0;
  const int count = entry.mSpecialEvents.Count();
  // The length is tested before an event is added, and an event is never cut. With 95 units so
  // far, an event of 40 is still added in full; at 135 the loop then ends. An event with neither
  // type nor details adds nothing.
  for (; index < count && text.UnitLength() <= kSpecialEventsLimit; ++index) {
    const GString type = entry.mSpecialEvents[index].first.ToString();
    const GString details = entry.mSpecialEvents[index].second.ToString();
    if (!type.IsEmpty()) {
      text += type;
      text += GString("; ");
    }
    if (!details.IsEmpty()) {
      text += details;
      text += GString("; ");
    }
  }
  // Events are left over only when the length ended the loop, so the dots mark a shortened text.
  if (index < count) text += GString("...");
  return text;
}

GString LogOutputNameText(const GQXCLogHistory& entry) {
  return entry.mOutputFileName.IsEmpty() ? entry.mInputFileName : entry.mOutputFileName;
}

// --- Model ---------------------------------------------------------------------------------------

const GQXCLogHistory* DataFieldFromLogModel::GetEntry() const {
  // The cell holds the table and a row number instead of a pointer to the entry, because a refresh
  // empties and refills the table, which may move the entries. The row is therefore checked on
  // each access.
  if (mTable == nullptr || mRow < 0 || mRow >= static_cast<int>(mTable->size())) return nullptr;
  return &(*mTable)[static_cast<size_t>(mRow)];
}

// The cells of a row are alike: each leads to the whole entry, and the column's renderer or
// comparator picks the field.
SingleLogModel::SingleLogModel(const GQXMULogTable* table, int row, int columns) {
  for (int column = 0; column < columns; ++column)
    mCells.push_back(std::make_unique<DataFieldFromLogModel>(table, row));
}

NimUIModel* SingleLogModel::GetCell(int column) const {
  if (column < 0 || column >= static_cast<int>(mCells.size())) return nullptr;
  return mCells[static_cast<size_t>(column)].get();
}

NimUIModel* LogTableModel::GetElementAt(int32_t index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return mRows[static_cast<size_t>(index)].get();
}

// An element that is not a row of this model, or null, gives no cell instead of a bad cast.
NimUIModel* LogTableModel::GetColumnModel(NimUIModel* element, int32_t column) const {
  auto* row = dynamic_cast<SingleLogModel*>(element);
  return row != nullptr ? row->GetCell(column) : nullptr;
}

// Matches the rows to the store's current view by count alone. Rows know only their number, so
// existing ones are kept and just the end of the list grows or shrinks. From 10 rows to 7, rows 7
// to 9 are reported as removed and 0 to 6 as changed; from 10 to 12, rows 10 and 11 are added and
// 0 to 9 changed.
void LogTableModel::RefreshFromStore(GQXMTHistoryMgrTool& tool) {
  const int oldCount = GetSize();
  int removedFrom = -1;
  int addedFrom = -1;
  {
    GQXMTHistoryStoreReader reader(tool.GetStore());
    // The vector is emptied and refilled, never replaced: the cells keep its address.
    mEntries.clear();
    GQXCLogHistory entry;
    while (static_cast<int>(mEntries.size()) < oldCount && reader.Next(entry)) mEntries.push_back(entry);
    const int viewCount = reader.Count();
    if (viewCount < oldCount) {
      // The loop above has read the whole shorter view, so the number of entries is also the first
      // row that no longer exists.
      removedFrom = static_cast<int>(mEntries.size());
      mRows.resize(mEntries.size());
    } else {
      while (reader.Next(entry)) {
        mEntries.push_back(entry);
        if (addedFrom < 0) addedFrom = static_cast<int>(mRows.size());
        // The row's number must equal its index in mRows and mEntries, because the cell uses it to
        // find its entry. The size is read before the push, so the first added row gets the old
        // count.
        mRows.push_back(std::make_unique<SingleLogModel>(&mEntries, static_cast<int>(mRows.size()), kColumnCount));
      }
    }
  }
  // Broadcast outside the store's lock: listeners redraw and may take a while.
  if (removedFrom >= 0 && removedFrom < oldCount) FireIntervalRemoved(removedFrom, oldCount - 1);
  if (addedFrom >= 0) FireIntervalAdded(addedFrom, GetSize() - 1);
  // The rows that stay may stand for other entries now, after a new filter for instance, so the
  // range common to both states is reported as changed without comparing.
  const int changed = std::min(oldCount, GetSize());
  if (changed > 0) FireContentsChanged(0, changed - 1);
}

// --- Renderers and comparators ---------------------------------------------------------------------

NimUIPane* LogRendererBase::CreateCellPane(NimUIPane* parent) {
  // The text must remain the first sub-pane of the cell, because UpdateCellPane finds it by index
  // 0.
  auto* cell = new NimUIPaneContaining(parent, 0, nullptr);
  auto* text = new NimUIPaneStaticText(cell, 0);
  auto* layout = new NimUIBorderLayout(1, 0);
  layout->SetCenterPane(text, NimUILayout::kAlignFill, NimUILayout::kAlignFill);
  cell->SetLayout(layout);
  return cell;
}

void LogRendererBase::UpdateCellPane(NimUIPane* cell, NimUIModel* columnModel, const NimUICellState&) {
  if (cell == nullptr) return;
  NimUIPane* text = cell->GetSubPane(0);
  // The text is set even when the entry is missing; CellText is then empty, which clears what the
  // cell showed before.
  if (text != nullptr) text->SetText(GStringToWString(CellText(columnModel)));
}

GString LogRendererBase::CellText(const NimUIModel* columnModel) const {
  const GQXCLogHistory* entry = EntryOf(columnModel);
  return entry != nullptr ? TextOf(*entry) : GString();
}

GString LogRendererDynamicUInt31::TextOf(const GQXCLogHistory& entry) const {
  const int32_t value = entry.*mField;
  // A negative value shows as an empty cell while 0 shows as "0". The comparator still uses the
  // number, so the empty cells sort before the zeros.
  return value < 0 ? GString() : GString(value);
}

bool LogComparatorDynamic::Less(const NimUIModel* a, const NimUIModel* b) const {
  return LessByEntry(a, b, [this](const GQXCLogHistory& entry) { return entry.*mField; });
}

bool LogComparatorStringStatic::Less(const NimUIModel* a, const NimUIModel* b) const {
  // Sorts by the very text the column's renderer shows, for example the input name where an entry
  // has no output name.
  return LessByEntry(a, b, mAccessor);
}

bool LogComparatorDynamicInt32::Less(const NimUIModel* a, const NimUIModel* b) const {
  return LessByEntry(a, b, [this](const GQXCLogHistory& entry) { return entry.*mField; });
}

bool LogComparatorDate::Less(const NimUIModel* a, const NimUIModel* b) const {
  const GQXCLogHistory* first = EntryOf(a);
  const GQXCLogHistory* second = EntryOf(b);
  if (first == nullptr || second == nullptr) return first == nullptr && second != nullptr;
  // Compares the dates themselves. The shown text would sort wrongly, because it leaves out the
  // day for entries of today.
  return (first->*mField).Compare(second->*mField) < 0;
}

// --- List view -------------------------------------------------------------------------------------

MLVContextMenuContainingListView::MLVContextMenuContainingListView(GQXMUMainLogsView* view, NimUIPane* superPane,
                                                                   uint32_t id)
    : NimUIPaneListView(superPane, id), mView(view), mModel(std::make_unique<LogTableModel>()) {}

MLVContextMenuContainingListView::~MLVContextMenuContainingListView() {
  // The view saves the column layout and drops its pointer here, while the list's header still
  // exists. A null mView means that the view has gone first and did this itself.
  if (mView != nullptr) mView->ListGone();
  // The frame goes with the sub-panes, after this body: it must not keep the model.
  SetModel(nullptr);
}

void MLVContextMenuContainingListView::SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint& point) {
  // The column menu goes in before the base class adds its part.
  if (mView != nullptr && menu != nullptr) mView->FillColumnMenu(menu);
  NimUIPaneListView::SetupContextMenu(menu, point);
}

void MLVContextMenuContainingListView::ExecuteContextMenu(uint32_t command) {
  // A column command is kFirstColumnCommand plus the column number, as FillColumnMenu sets it; the
  // subtraction below gives the column back. The base class gets the command in either case.
  if (mView != nullptr && command >= kFirstColumnCommand &&
      command < kFirstColumnCommand + LogTableModel::kColumnCount) {
    mView->ToggleColumn(static_cast<int>(command - kFirstColumnCommand));
  }
  NimUIPaneListView::ExecuteContextMenu(command);
}

// --- View ------------------------------------------------------------------------------------------

GQXMUMainLogsView::GQXMUMainLogsView(GQXMTHistoryMgrTool* tool, GQXMTCommandStateTool* commands)
    : mTool(tool), mCommands(commands) {
  GQXMURegisterViewStrings();
  GQXMTTools* tools = GetMonitorTools();
  // A tool given by the caller wins. Without monitor tools both pointers can stay null, which is
  // why the methods test them before use.
  if (mTool == nullptr && tools != nullptr) mTool = tools->mHistoryMgrTool;
  if (mCommands == nullptr && tools != nullptr) mCommands = tools->mCommandStateTool;
  AddTool(mTool);
  if (mCommands != nullptr) {
    // The commands are attached for the life of the view and not just while it is shown, so that a
    // menu command also reaches a hidden view, which Update then brings to the front.
    mCommands->Attach(this);
    mCommands->SetCommandEnabled(eRemove, false);
  }
}

GQXMUMainLogsView::~GQXMUMainLogsView() {
  // The tools may be gone already at shut-down: only a manager that still holds the view is asked.
  if (mCommands != nullptr && Watches(mCommands)) mCommands->Detach(this);
  if (mList != nullptr) {
    // The layout has to be saved while mList is set. Forget then cuts the list's way back to this
    // view, because the list may be destroyed later and would call ListGone on it.
    SaveColumns();
    mList->Forget();
    mList = nullptr;
  }
}

void GQXMUMainLogsView::GetName(std::u16string& name) const { name = Text(41000300); }

void GQXMUMainLogsView::StartObserving() {
  // The use registers the history with the logger before the first refresh reads the store.
  if (mTool != nullptr) mTool->StartUse();
  GQXMUMainView::StartObserving();
  if (mCommands != nullptr) mCommands->SetCommandEnabled(eRemove, true);
  // Has the last word on the Remove command: with no row selected it is disabled again. It touches
  // the command only while the view is observing, so it has to follow the base class call.
  ApplySelectionRule();
}

void GQXMUMainLogsView::StopObserving() {
  if (mTool != nullptr) mTool->StopUse();
  GQXMUMainView::StopObserving();
  // Switched off directly, because ApplySelectionRule leaves the command alone once the view is
  // hidden.
  if (mCommands != nullptr) mCommands->SetCommandEnabled(eRemove, false);
}

NimUIPane* GQXMUMainLogsView::CreateToolRow(NimUIPaneContaining* parent) {
  auto* row = new NimUIPaneContaining(parent, 0, nullptr);
  mExportButton = new GauSecureImageMenuButton(row, 0, nullptr);
  mExportButton->SetImages("exportJobs", kImageGroup);
  mExportButton->SetToolTipText(Text(41000305));
  auto* menu = new NimUIPopupMenu;
  auto* xml = new NimUIMenuItem(Text(41000310), menu);
  xml->SetCommand(static_cast<uint32_t>(eExportXML) + kExportMenuOffset);
  // The menu offers two of the three export kinds; the detailed text is reached through its menu
  // bar command.
  auto* text = new NimUIMenuItem(Text(41000311), menu);
  text->SetCommand(static_cast<uint32_t>(eExportText) + kExportMenuOffset);
  mExportButton->SetMenu(menu);
  mExportButton->SetOpensOnClick(true);
  mExportButton->AddListener(this);
  mStatisticsButton = new NimUIPaneImagePushButton(row, 0, "stats", kImageGroup);
  mStatisticsButton->SetToolTipText(Text(41000306));
  mStatisticsButton->AddListener(this);
  mRemoveButton = new NimUIPaneImagePushButton(row, 0, "removeHistory", kImageGroup);
  mRemoveButton->SetToolTipText(Text(41000307));
  mRemoveButton->AddListener(this);
  auto* layout = new NimUIBoxLayout(0, 5, 5);
  layout->AddPane(mExportButton, 0, 0, 1);
  layout->AddPane(mStatisticsButton, 0, 0, 1);
  layout->AddPane(mRemoveButton, 0, 0, 1);
  layout->AddPane(new NimUIPaneContaining(row, 0, nullptr), 1, 0, 0);
  row->SetLayout(layout);
  mToolRowPane = row;
  // Gives the new Remove button its first state. The list may not exist yet, which counts as no
  // selection.
  ApplySelectionRule();
  return row;
}

NimUIPane* GQXMUMainLogsView::CreateUpperPane(NimUIPaneContaining* parent) {
  auto* content = new NimUIPaneContaining(parent, 0, nullptr);
  NimUIPane* bar = mTool != nullptr ? BuildFilterBar(content, mTool->GetFilterTree(), mFilter)
                                    : new NimUIPaneContaining(content, 0, nullptr);
  // Without a tool there is no filter tree and the bar is an empty pane; the flag then keeps
  // SetFilterFromTool from working on it.
  mFilterBuilt = mTool != nullptr;

  mList = new MLVContextMenuContainingListView(this, content, FourCharCode("QXML"));
  mList->SetColumnSizingMode(0);
  mList->SetColumnCount(LogTableModel::kColumnCount);
  mList->SetSelectionMode(NimUIPaneColumnView::kPlatformSelection);
  mList->ShowHeader(true);
  mList->SetModel(mList->GetLogModel());
  GHashTable<int, GString> titles;
  if (mTool != nullptr) mTool->GetColumnTitles(titles);
  for (int column = 0; column < LogTableModel::kColumnCount; ++column) {
    // Declared inside the loop so that a field without a title cannot take over the title of the
    // column before. Titles are looked up by the tool's field number: column 0 uses field 5.
    GString title;
    titles.Lookup(kColumnFields[column], title);
    mList->SetColumnTitle(column, GStringToWString(title));
    mList->SetColumnRenderer(column, MakeRenderer(column));
    mList->SetColumnComparator(column, MakeComparator(column));
  }
  RestoreColumns();
  mList->AddListener(this);
  // The selection is a broadcaster of its own; without this, the Remove button and command would
  // not follow the user's selection.
  if (NimUIListSelection* selection = mList->GetSelection()) selection->AddListener(this);

  auto* layout = new NimUIBoxLayout(1, 5, 5);
  layout->AddPane(bar, 0, 0, 0);
  layout->AddPane(mList, 1, 0, 0);
  content->SetLayout(layout);
  mUpperPane = content;
  // Refresh does nothing while there is no list, so tool events that came earlier had no effect.
  // If the view is observing already, filter and rows are fetched now.
  if (IsObserving()) {
    SetFilterFromTool();
    Refresh();
  }
  ApplySelectionRule();
  return content;
}

NimUIPane* GQXMUMainLogsView::CreateLowerPane(NimUIPaneContaining* parent) {
  auto* row = new NimUIPaneContaining(parent, 0, nullptr);
  mStatusText = new NimUIPaneStaticText(row, 0, std::u16string(), 0);
  auto* layout = new NimUIBoxLayout(0, 5, 5);
  layout->AddPane(mStatusText, 1, 0, 1);
  row->SetLayout(layout);
  mLowerPane = row;
  // UpdateStatus skips a missing text pane, so a state reported before this point has to be shown
  // now.
  if (IsObserving()) UpdateStatus();
  return row;
}

void GQXMUMainLogsView::ListGone() {
  // Needs mList and therefore comes before the pointer is cleared.
  SaveColumns();
  mList = nullptr;
}

// --- Filter bar ------------------------------------------------------------------------------------

NimUIPane* GQXMUMainLogsView::BuildFilterBar(NimUIPane* parent, const HistoryFilterNode& node, FilterLevel& level) {
  // Builds the controls for one node and calls itself for the children. A choice becomes a popup
  // with one card per child, a value entry a text field. The levels copy the shape of the tool's
  // tree, so a path of popup indices means the same on both sides.
  auto* pane = new NimUIPaneContaining(parent, 0, nullptr);
  auto* layout = new NimUIBoxLayout(0, 0, 5);
  if (node.mKind == HistoryFilterNode::eChoice) {
    level.popup = new NimUIPanePopup(pane, 0);
    bool popupAfter = false;
    for (size_t index = 0; index < node.mLabels.size(); ++index) {
      bool markFirst = false;
      level.popup->AppendItem(ChoiceLabel(node.mLabels[index], markFirst), static_cast<int32_t>(index));
      // The first label alone decides whether the popup stands before or after the cards.
      if (index == 0) popupAfter = markFirst;
    }
    level.popup->AddListener(this);
    auto* cardPane = new NimUIPaneContaining(pane, 0, nullptr);
    level.cards = new NimUICardLayout;
    for (size_t index = 0; index < node.mChildren.size(); ++index) {
      // Children are added in the order of the cards, so a popup index selects both the card and
      // the child level.
      level.children.push_back(std::make_unique<FilterLevel>());
      level.cards->AddCard(static_cast<int32_t>(index),
                           BuildFilterBar(cardPane, node.mChildren[index], *level.children.back()));
    }
    cardPane->SetLayout(level.cards);
    if (popupAfter) {
      layout->AddPane(cardPane, 0, 0, 1);
      layout->AddPane(level.popup, 0, 0, 1);
      layout->AddPane(new NimUIPaneContaining(pane, 0, nullptr), 1, 0, 0);
    } else {
      layout->AddPane(level.popup, 0, 0, 1);
      layout->AddPane(cardPane, 0, 0, 1);
    }
    ShowChosenCards(level);
  } else if (node.mKind == HistoryFilterNode::eValueEntry) {
    std::u16string before;
    std::u16string after;
    if (!node.mLabels.empty()) {
      const std::u16string label = Text(node.mLabels[0]);
      // The "%2" mark is where the field goes: "older than %2 days" puts "older than " before it
      // and " days" after it. Without a mark the whole label stands in front.
      const size_t mark = label.find(u"%2");
      before = mark == std::u16string::npos ? label : label.substr(0, mark);
      if (mark != std::u16string::npos) after = label.substr(mark + 2);
    }
    auto* field = new NimUIPaneDataEntry(pane, 0);
    field->SetExplicitSize(80, 0);
    field->AddListener(this);
    level.entries.push_back(field);
    if (!before.empty()) layout->AddPane(new NimUIPaneStaticText(pane, 0, before, 0), 0, 0, 1);
    layout->AddPane(field, 0, 0, 1);
    if (!after.empty()) layout->AddPane(new NimUIPaneStaticText(pane, 0, after, 0), 0, 0, 1);
  }
  // A node that is neither a choice nor a value entry leaves an empty pane, so its card still
  // exists and the indices keep matching.
  pane->SetLayout(layout);
  return pane;
}

void GQXMUMainLogsView::ShowChosenCards(FilterLevel& level) {
  if (level.popup == nullptr || level.cards == nullptr) return;
  const int32_t index = level.popup->GetSelectedIndex();
  // An index without a card, such as a negative one for no choice, leaves the current card as it
  // is.
  if (index >= 0 && index < level.cards->CountCards()) level.cards->ShowCard(index);
}

// Follows the selected popup items from the top and adds each index to the path: item 2 and then
// item 0 give {2, 0}. The walk ends at a level without a popup or at one without a valid choice,
// and that level is returned.
const GQXMUMainLogsView::FilterLevel* GQXMUMainLogsView::ChosenLevel(std::vector<int>& path) const {
  const FilterLevel* level = &mFilter;
  while (level->popup != nullptr) {
    const int32_t index = level->popup->GetSelectedIndex();
    if (index < 0 || index >= static_cast<int32_t>(level->children.size())) break;
    path.push_back(index);
    level = level->children[static_cast<size_t>(index)].get();
  }
  return level;
}

// Searches the whole tree, hidden cards included, because popups there are set up and listened to
// as well.
bool GQXMUMainLogsView::IsFilterPopup(const NimSys::Broadcaster* sender, const FilterLevel& level) const {
  if (level.popup != nullptr && sender == static_cast<const NimSys::Broadcaster*>(level.popup)) return true;
  for (const auto& child : level.children) {
    if (IsFilterPopup(sender, *child)) return true;
  }
  return false;
}

bool GQXMUMainLogsView::IsFilterEntry(const NimSys::Broadcaster* sender, const FilterLevel& level) const {
  for (NimUIPaneDataEntry* entry : level.entries) {
    if (sender == static_cast<const NimSys::Broadcaster*>(entry)) return true;
  }
  for (const auto& child : level.children) {
    if (IsFilterEntry(sender, *child)) return true;
  }
  return false;
}

// Unlike IsFilterPopup, this follows just the chosen branch and lists its popups from the
// outermost inwards.
std::vector<NimUIPanePopup*> GQXMUMainLogsView::GetFilterPopups() const {
  std::vector<NimUIPanePopup*> popups;
  const FilterLevel* level = &mFilter;
  while (level->popup != nullptr) {
    popups.push_back(level->popup);
    const int32_t index = level->popup->GetSelectedIndex();
    if (index < 0 || index >= static_cast<int32_t>(level->children.size())) break;
    level = level->children[static_cast<size_t>(index)].get();
  }
  return popups;
}

NimUIPaneDataEntry* GQXMUMainLogsView::GetFilterEntry() const {
  std::vector<int> path;
  const FilterLevel* level = ChosenLevel(path);
  // Null when the chosen branch ends in a level without a text field.
  return level->entries.empty() ? nullptr : level->entries.front();
}

void GQXMUMainLogsView::SetFilterFromTool() {
  if (mTool == nullptr || !mFilterBuilt) return;
  std::vector<int> path;
  GString value;
  mTool->GetFilter(path, value);
  FilterLevel* level = &mFilter;
  for (int index : path) {
    if (level->popup == nullptr || index < 0 || index >= static_cast<int>(level->children.size())) break;
    // Set only when different, which spares needless messages. The card is shown separately below,
    // as it may be wrong even when the index is right.
    if (level->popup->GetSelectedIndex() != index) level->popup->SetSelectedIndex(index);
    ShowChosenCards(*level);
    level = level->children[static_cast<size_t>(index)].get();
  }
  if (!level->entries.empty()) {
    const std::u16string text = GStringToWString(value);
    // Text that already matches is left alone, so a filter the user typed into this field is not
    // written back over it.
    if (level->entries.front()->GetText() != text) level->entries.front()->SetText(text);
  }
}

// --- Updates ---------------------------------------------------------------------------------------

void GQXMUMainLogsView::Update(GSubject* subject, int event) {
  if (subject == nullptr) return;
  if (subject == mTool) {
    if (event == GQXMTHistoryMgrTool::eFilterApplied || event == GQXMTHistoryMgrTool::eViewChanged) Refresh();
    if (event == GQXMTHistoryMgrTool::eFilterApplied) SetFilterFromTool();
    // Relies on the tool's event values: whatever lies from eFilterApplied to eViewChanged updates
    // the status line.
    if (event >= GQXMTHistoryMgrTool::eFilterApplied && event <= GQXMTHistoryMgrTool::eViewChanged) UpdateStatus();
    // Runs on each tool event, since a refresh can take away the rows that were selected.
    ApplySelectionRule();
    return;
  }
  if (subject != mCommands) return;
  // For eShowHistory this is the whole effect, as the switch has no case for it. Select all and
  // deselect all lie outside the range and do not bring the view forward.
  if (event >= eCommandExportText && event <= eShowHistory) BringToFront();
  switch (event) {
    case eCommandExportText:
      ExportHistory(eExportText);
      break;
    case eCommandExportDetailedText:
      ExportHistory(eExportDetailedText);
      break;
    case eCommandExportXML:
      ExportHistory(eExportXML);
      break;
    case eStatistics:
      ShowStatistics();
      break;
    case eRemove:
      RemoveSelected();
      break;
    case eSpecialEvents:
      if (mTool != nullptr) mTool->AskSpecialEvents(true);
      break;
    case eSelectAll:
    case eDeselectAll: {
      LogTableModel* model = GetModel();
      // Select all and deselect all act only on a view that is being shown; a hidden view keeps
      // its selection.
      if (!IsObserving() || mList == nullptr || model == nullptr || model->GetSize() == 0) break;
      NimUIListSelection* selection = mList->GetSelection();
      selection->BeginChanges();
      if (event == eSelectAll) {
        for (int row = 0; row < model->GetSize(); ++row) selection->SetSelected(row, true);
      } else {
        selection->Clear();
      }
      selection->EndChanges();
      break;
    }
    default:
      break;
  }
}

void GQXMUMainLogsView::Refresh() {
  LogTableModel* model = GetModel();
  // mList is used below without a test of its own, so GetModel must answer null when there is no
  // list.
  if (mTool == nullptr || model == nullptr) return;
  // One refresh can fire two model events, for example rows removed and rows changed; the bracket
  // holds them together as one update of the list.
  mList->BeginUpdate();
  model->RefreshFromStore(*mTool);
  mList->EndUpdate();
}

void GQXMUMainLogsView::UpdateStatus() {
  if (mTool == nullptr || mStatusText == nullptr) return;
  int state = 0;
  double fraction = 0.0;
  mTool->GetLoadState(state, fraction);
  GString text;
  if (state == GQXMTHistoryMgrTool::eRetrieving) {
    GString percent = GGetString(41103050);
    // A fraction of 0.426 gives 42.6 and shows as 43. The number first goes into the percent
    // pattern, and that result into the sentence.
    percent.Format(GString(static_cast<int>(std::lround(fraction * 100.0))));
    text = GGetString(41000340);
    text.Format(percent);
  } else if (state == GQXMTHistoryMgrTool::eFiltering) {
    text = GGetString(41000341);
  } else if (state == GQXMTHistoryMgrTool::eReady) {
    const int count = mTool->GetDisplayedCount();
    // One entry has its own sentence, so the wording can be singular; 0 uses the plural. In a
    // state not handled here the text stays empty and clears the line.
    text = GGetString(count == 1 ? 41000343 : 41000342);
    text.Format(GString(count));
  }
  mStatusText->SetText(GStringToWString(text));
}

std::vector<int> GQXMUMainLogsView::SelectedRows() const {
  std::vector<int> rows;
  LogTableModel* model = GetModel();
  if (mList == nullptr || model == nullptr) return rows;
  NimUIListSelection* selection = mList->GetSelection();
  for (auto it = selection->SelectedBegin(); it != selection->SelectedEnd(); ++it) {
    // The selection may still name rows past the end after the list has shrunk; these are dropped,
    // so callers get only rows the model has.
    if (*it < model->GetSize()) rows.push_back(*it);
  }
  return rows;
}

void GQXMUMainLogsView::ApplySelectionRule() {
  const bool any = !SelectedRows().empty();
  // The button follows the selection whether or not the view is shown, unlike the command below.
  if (mRemoveButton != nullptr) mRemoveButton->SetEnabled(any);
  // The command belongs to the shown view only; a hidden view leaves it disabled.
  if (mCommands != nullptr && IsObserving()) mCommands->SetCommandEnabled(eRemove, any);
}

bool GQXMUMainLogsView::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                        NimSys::BroadcastParameter* parameter) {
  if (mList != nullptr && sender == static_cast<NimSys::Broadcaster*>(mList->GetSelection()) &&
      message == NimUIListSelection::kSelectionChanged) {
    ApplySelectionRule();
    return true;
  }
  if (mExportButton != nullptr && sender == static_cast<NimSys::Broadcaster*>(mExportButton)) {
    // Only this message carries a chosen menu item; the button's other messages are left to other
    // handlers.
    if (message != FourCharCode("pope")) return false;
    // The cast gives null for a missing parameter or one of another type, and then nothing is
    // exported.
    auto* chosen = dynamic_cast<NimSys::BroadcastSingleParameter<uint32_t>*>(parameter);
    if (chosen != nullptr && chosen->GetValue() >= kExportMenuOffset) {
      ExportHistory(static_cast<int>(chosen->GetValue() - kExportMenuOffset));
    }
    return true;
  }
  // Every hit of a button ends in 'phit' (an image push button's 'pvlu' comes before it).
  const bool pressed = message == FourCharCode("phit");
  if (pressed && mStatisticsButton != nullptr && sender == static_cast<NimSys::Broadcaster*>(mStatisticsButton)) {
    ShowStatistics();
    return true;
  }
  if (pressed && mRemoveButton != nullptr && sender == static_cast<NimSys::Broadcaster*>(mRemoveButton)) {
    RemoveSelected();
    return true;
  }
  if (mTool == nullptr) return false;
  if ((message == FourCharCode("pvlu") || message == FourCharCode("pval")) && IsFilterPopup(sender, mFilter)) {
    // The program's own selection (a refresh from the tool) only shows the card.
    std::vector<int> path;
    // The popup already has its new choice, so the path is the new one. The loop shows the
    // matching card on each level down to its end.
    ChosenLevel(path);
    FilterLevel* level = &mFilter;
    for (int index : path) {
      ShowChosenCards(*level);
      level = level->children[static_cast<size_t>(index)].get();
    }
    // Only 'pvlu' goes on to the tool. Passing on 'pval' as well would send a selection made by
    // SetFilterFromTool straight back to the tool it came from.
    if (message == FourCharCode("pvlu")) mTool->SelectFilterPath(path);
    return true;
  }
  if (message == FourCharCode("vale") && IsFilterEntry(sender, mFilter)) {
    std::vector<int> path;
    const FilterLevel* level = ChosenLevel(path);
    GString value;
    // The value comes from the field of the chosen branch; without a field there it stays empty.
    if (!level->entries.empty()) value = WStringToGString(level->entries.front()->GetText());
    mTool->SelectFilter(path, value);
    return true;
  }
  return false;
}

// --- Actions ---------------------------------------------------------------------------------------

bool GQXMUMainLogsView::WaitUntilReady() {
  // True only when the whole history can be used: at once if it is loaded, otherwise when the
  // installed wait function says so. On false the callers stop without a message.
  if (mTool == nullptr) return false;
  int state = 0;
  double fraction = 0.0;
  mTool->GetLoadState(state, fraction);
  if (state == GQXMTHistoryMgrTool::eReady) return true;
  GQXMUWaitForLogs wait = TheWait();
  // Without the dialog there is no way to wait: acting on half the history would be wrong.
  return wait != nullptr && wait(mTool);
}

void GQXMUMainLogsView::ExportHistory(int kind) {
  // The range test also protects kTitles, which is indexed by the kind.
  if (mTool == nullptr || kind < eExportXML || kind > eExportDetailedText) return;
  static const int kTitles[] = {41000310, 41000311, 41000312};
  GauFileTypeRecord type;
  type.type = FourCharCode(kind == eExportXML ? "QXLx" : "QXLt");
  type.extension = kind == eExportXML ? u"xml" : u"txt";
  type.description = kind == eExportXML ? u"XML" : u"Text";
  GPathName path;
  // The path is asked for before the wait, so a user who cancels the panel does not have to wait
  // for the history.
  if (!GauSaveFilePanel(path, Text(kTitles[kind]), Text(41000315), type)) return;
  if (!WaitUntilReady()) return;
  try {
    mTool->Export(path, kind);
  } catch (const GException& exception) {
    // A folder that cannot be written must not end the monitor; the user learns why nothing came.
    GString description;
    exception.GetDescription(description);
    GauShowAlert(Text(kTitles[kind]), GStringToWString(description), 1, Text(11), std::u16string(), std::u16string(),
                 std::u16string());
  }
}

void GQXMUMainLogsView::ShowStatistics() {
  if (mTool == nullptr || !WaitUntilReady()) return;
  GHashTable<int, GString> table;
  // Computed after the wait, so that the figures do not cover a half-loaded history.
  mTool->ComputeStatistics(table);
  ShowStatisticsWindow(table);
}

void GQXMUMainLogsView::RemoveSelected() {
  if (mTool == nullptr) return;
  GTable<int> rows;
  // The rows are copied first: removing entries can lead to a refresh, which would change the list
  // while its selection is still being read.
  for (int row : SelectedRows()) rows.Append(row);
  if (rows.Count() == 0) return;
  mTool->RemoveFromHistory(rows);
}

void GQXMUMainLogsView::FillColumnMenu(NimUIContextualMenu* menu) {
  if (mList == nullptr) return;
  auto* columns = new NimUIPopupMenu;
  columns->SetTitle(Text(41000321));
  NimUIPaneListHeader* header = mList->GetHeader();
  for (int column = 0; column < LogTableModel::kColumnCount; ++column) {
    auto* item = new NimUIMenuItem(header->GetColumnTitle(column), columns);
    // The command carries the column's fixed number and not its place on screen, so it stays right
    // after columns are moved.
    item->SetCommand(MLVContextMenuContainingListView::kFirstColumnCommand + static_cast<uint32_t>(column));
    if (header->IsColumnVisible(column)) item->SetMarkCharacter(18);
  }
  menu->AppendSubMenu(columns);
}

void GQXMUMainLogsView::ToggleColumn(int column) {
  if (mList == nullptr || column < 0 || column >= LogTableModel::kColumnCount) return;
  if (mList->IsColumnVisible(column)) {
    mList->SetColumnVisible(column, false);
  } else {
    // Made visible before the width is set, the same order in which RestoreColumns applies a saved
    // width.
    mList->SetColumnVisible(column, true);
    mList->FitColumnWidth(column, kColumnWidth);
  }
}

// --- Column layout ---------------------------------------------------------------------------------

void GQXMUMainLogsView::RestoreColumns() {
  for (int column = 0; column < LogTableModel::kColumnCount; ++column) {
    mList->FitColumnWidth(column, kColumnWidth);
    // Without saved settings the columns with tool fields 0 to 4 are shown: 1, 2, 5, 7 and 8, that
    // is output name, hot folder, end time, outcome and special events.
    mList->SetColumnVisible(column, kColumnFields[column] <= 4);
  }
  NimSys::NoxPreferencesGroupRef group = GQXMUViewPrefsGroup(mList, kPrefsGroup);
  NimSys::NoxPreferencesGroupRef saved = group ? group->GetGroup("Header") : NimSys::NoxPreferencesGroupRef();
  // Without a saved layout the defaults set above stay.
  if (!saved) return;
  // Goes through the places from first to last. Each move fills the next place, so later moves do
  // not disturb the columns already put in order.
  for (int position = 0; position < LogTableModel::kColumnCount; ++position) {
    NimSys::NoxPreferencesGroupRef item = saved->GetGroup("Column Visual Index=" + std::to_string(position));
    // A position the layout lacks stays as the list has it.
    if (!item) continue;
    const int32_t column = item->GetInteger("Logical Index");
    // An index outside the model's columns is skipped, so a damaged or foreign layout cannot
    // address a column that does not exist.
    if (column < 0 || column >= LogTableModel::kColumnCount) continue;
    const bool visible = item->GetBool("Visible");
    // The column is shown while its width is set, and only then gets its saved visibility, so a
    // hidden column keeps its width too.
    mList->SetColumnVisible(column, true);
    const int32_t width = item->GetInteger("Width");
    // A missing or zero width leaves the default set at the top.
    if (width > 0) mList->SetColumnWidth(column, width);
    mList->SetColumnVisible(column, visible);
    mList->MoveColumn(column, position);
  }
}

void GQXMUMainLogsView::SaveColumns() {
  // Called by whichever goes first, the view's destructor or the list through ListGone. Both clear
  // mList afterwards, so the layout is not saved a second time.
  if (mList == nullptr) return;
  NimSys::NoxPreferencesGroupRef group = GQXMUViewPrefsGroup(mList, kPrefsGroup);
  if (group) mList->SaveHeaderState(group);
}
