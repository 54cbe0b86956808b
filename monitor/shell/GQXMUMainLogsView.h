#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/string/GString.h"
#include "common/job/GQXCLogHistory.h"
#include "gui/model/NimUICompositeModel.h"
#include "gui/model/NimUIListModel.h"
#include "gui/model/NimUIModelComparator.h"
#include "gui/model/NimUIModelRenderer.h"
#include "gui/view/NimUIPaneListView.h"
#include "monitor/shell/GQXMUMainView.h"
#include "sysframework/broadcast/Listener.h"

class GPathName;
class GQXMTCommandStateTool;
class GQXMTHistoryMgrTool;
class GQXMUMainLogsView;
class GauSecureImageMenuButton;
class NimUICardLayout;
class NimUIPaneDataEntry;
class NimUIPaneImagePushButton;
class NimUIPanePopup;
class NimUIPaneStaticText;
struct HistoryFilterNode;

// The history entries the list shows, copied from the store at the last refresh.
using GQXMULogTable = std::vector<GQXCLogHistory>;

// One cell of the history list: it knows the row's entry table and the row's index, so it always
// reads the entry the row holds now.
class DataFieldFromLogModel : public NimUIModel {
 public:
  DataFieldFromLogModel(const GQXMULogTable* table, int row) : mTable(table), mRow(row) {}
  // Null for a row the table does not hold.
  const GQXCLogHistory* GetEntry() const;

 private:
  const GQXMULogTable* mTable;
  int mRow;
};

// One row of the history list: a cell per column.
class SingleLogModel : public NimUIModel {
 public:
  SingleLogModel(const GQXMULogTable* table, int row, int columns);
  NimUIModel* GetCell(int column) const;

 private:
  std::vector<std::unique_ptr<DataFieldFromLogModel>> mCells;
};

// The list's model: 23 columns, one row per displayed entry.
class LogTableModel : public NimUIListModel, public NimUICompositeModel {
 public:
  static constexpr int kColumnCount = 23;

  int32_t GetSize() const override { return static_cast<int32_t>(mRows.size()); }
  NimUIModel* GetElementAt(int32_t index) const override;
  int32_t GetColumnCount() const override { return kColumnCount; }
  NimUIModel* GetColumnModel(NimUIModel* element, int32_t column) const override;

  // Copies the store's view, resizing the rows, and reports the old rows changed.
  void RefreshFromStore(GQXMTHistoryMgrTool& tool);
  const GQXMULogTable& GetEntries() const { return mEntries; }

 private:
  GQXMULogTable mEntries;
  std::vector<std::unique_ptr<SingleLogModel>> mRows;
};

// Texts of the history cells.
GString LogDateText(const GDateTime& date);
GString LogSpecialEventsText(const GQXCLogHistory& entry);
GString LogOutputNameText(const GQXCLogHistory& entry);

// Renderers of the history list: a cell pane with one static text in a border layout showing a
// text of the row's entry; a row that does not exist shows the empty text.
class LogRendererBase : public NimUIModelRenderer {
 public:
  NimUIPane* CreateCellPane(NimUIPane* parent) override;
  void UpdateCellPane(NimUIPane* cell, NimUIModel* columnModel, const NimUICellState& state) override;
  GString CellText(const NimUIModel* columnModel) const;

 protected:
  virtual GString TextOf(const GQXCLogHistory& entry) const = 0;
};

class LogRendererDynamic : public LogRendererBase {
 public:
  explicit LogRendererDynamic(GString GQXCLogHistory::*field) : mField(field) {}

 protected:
  GString TextOf(const GQXCLogHistory& entry) const override { return entry.*mField; }

 private:
  GString GQXCLogHistory::*mField;
};

class LogRendererStatic : public LogRendererBase {
 public:
  using Accessor = std::function<GString(const GQXCLogHistory&)>;
  explicit LogRendererStatic(Accessor accessor) : mAccessor(std::move(accessor)) {}

 protected:
  GString TextOf(const GQXCLogHistory& entry) const override { return mAccessor(entry); }

 private:
  Accessor mAccessor;
};

class LogRendererDynamicUInt31 : public LogRendererBase {
 public:
  explicit LogRendererDynamicUInt31(int32_t GQXCLogHistory::*field) : mField(field) {}

 protected:
  // Empty for a negative number: the logger's mark for a count it does not know.
  GString TextOf(const GQXCLogHistory& entry) const override;

 private:
  int32_t GQXCLogHistory::*mField;
};

// Comparators of the history list; a row that does not exist sorts first.
class LogComparatorDynamic : public NimUIModelComparator {
 public:
  explicit LogComparatorDynamic(GString GQXCLogHistory::*field) : mField(field) {}
  bool Less(const NimUIModel* a, const NimUIModel* b) const override;

 private:
  GString GQXCLogHistory::*mField;
};

class LogComparatorStringStatic : public NimUIModelComparator {
 public:
  explicit LogComparatorStringStatic(LogRendererStatic::Accessor accessor) : mAccessor(std::move(accessor)) {}
  bool Less(const NimUIModel* a, const NimUIModel* b) const override;

 private:
  LogRendererStatic::Accessor mAccessor;
};

class LogComparatorDynamicInt32 : public NimUIModelComparator {
 public:
  explicit LogComparatorDynamicInt32(int32_t GQXCLogHistory::*field) : mField(field) {}
  bool Less(const NimUIModel* a, const NimUIModel* b) const override;

 private:
  int32_t GQXCLogHistory::*mField;
};

class LogComparatorDate : public NimUIModelComparator {
 public:
  explicit LogComparatorDate(GDateTime GQXCLogHistory::*field) : mField(field) {}
  bool Less(const NimUIModel* a, const NimUIModel* b) const override;

 private:
  GDateTime GQXCLogHistory::*mField;
};

class LogComparatorBeginProcessing : public LogComparatorDate {
 public:
  LogComparatorBeginProcessing() : LogComparatorDate(&GQXCLogHistory::mStartProcessing) {}
};

class LogComparatorEndProcessing : public LogComparatorDate {
 public:
  LogComparatorEndProcessing() : LogComparatorDate(&GQXCLogHistory::mEndProcessing) {}
};

// The history list: its context menu shows and hides columns.
class MLVContextMenuContainingListView : public NimUIPaneListView {
 public:
  static constexpr uint32_t kFirstColumnCommand = 0x514C4330;  // 'QLC0'

  MLVContextMenuContainingListView(GQXMUMainLogsView* view, NimUIPane* superPane, uint32_t id);
  ~MLVContextMenuContainingListView() override;

  void SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint& point) override;
  void ExecuteContextMenu(uint32_t command) override;
  void Forget() { mView = nullptr; }
  LogTableModel* GetLogModel() const { return mModel.get(); }

 private:
  GQXMUMainLogsView* mView;
  std::unique_ptr<LogTableModel> mModel;
};

// Waits modally until the history tool has all entries and has filtered them; false when the user
// cancelled. The start-up installs the wait-for-logs dialog; tests install their own.
using GQXMUWaitForLogs = bool (*)(GQXMTHistoryMgrTool* tool);
GQXMUWaitForLogs GQXMUSetWaitForLogs(GQXMUWaitForLogs wait);

// The main window's "History" view: a filter bar above a sortable list of the history entries that
// pass the filter, a toolbar with export, statistics and remove buttons, and a status line that
// tells whether the history is still being retrieved, filtered or ready. While shown it keeps the
// history tool subscribed to the logger.
class GQXMUMainLogsView : public GQXMUMainView, public NimSys::Listener {
 public:
  // Export kinds of the history tool.
  enum ExportKind : int { eExportXML = 0, eExportText = 1, eExportDetailedText = 2 };

  // Null tools are taken from the monitor's tools.
  explicit GQXMUMainLogsView(GQXMTHistoryMgrTool* tool = nullptr, GQXMTCommandStateTool* commands = nullptr);
  ~GQXMUMainLogsView() override;

  void StartObserving() override;
  void StopObserving() override;

  NimUIPane* CreateToolRow(NimUIPaneContaining* parent) override;
  NimUIPane* CreateUpperPane(NimUIPaneContaining* parent) override;
  NimUIPane* CreateLowerPane(NimUIPaneContaining* parent) override;
  std::string GetTabImageS() const override { return "LogS"; }
  std::string GetTabImageU() const override { return "LogU"; }
  std::string GetTabImageO() const override { return "LogO"; }
  void GetName(std::u16string& name) const override;

  using GObserver::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // The user's actions, as the buttons and the menu commands run them.
  void ExportHistory(int kind);
  void ShowStatistics();
  void RemoveSelected();
  void FillColumnMenu(NimUIContextualMenu* menu);
  void ToggleColumn(int column);

  void ListGone();

  MLVContextMenuContainingListView* GetList() const { return mList; }
  LogTableModel* GetModel() const { return mList != nullptr ? mList->GetLogModel() : nullptr; }
  GauSecureImageMenuButton* GetExportButton() const { return mExportButton; }
  NimUIPaneImagePushButton* GetRemoveButton() const { return mRemoveButton; }
  NimUIPaneStaticText* GetStatusText() const { return mStatusText; }
  // The filter bar's popup and first value entry of each level along the chosen path.
  std::vector<NimUIPanePopup*> GetFilterPopups() const;
  NimUIPaneDataEntry* GetFilterEntry() const;

 protected:
  int ViewIndex() const override { return 2; }

 private:
  // One level of the filter bar: a choice's popup and cards, a value entry's fields.
  struct FilterLevel {
    NimUIPanePopup* popup = nullptr;
    NimUICardLayout* cards = nullptr;
    std::vector<NimUIPaneDataEntry*> entries;
    std::vector<std::unique_ptr<FilterLevel>> children;
  };

  NimUIPane* BuildFilterBar(NimUIPane* parent, const HistoryFilterNode& node, FilterLevel& level);
  // The level the chosen path reaches, with the path.
  const FilterLevel* ChosenLevel(std::vector<int>& path) const;
  bool IsFilterPopup(const NimSys::Broadcaster* sender, const FilterLevel& level) const;
  bool IsFilterEntry(const NimSys::Broadcaster* sender, const FilterLevel& level) const;
  void ShowChosenCards(FilterLevel& level);
  void SetFilterFromTool();
  void Refresh();
  void UpdateStatus();
  void ApplySelectionRule();
  void SetCommandEnabled(int command, bool enabled);
  std::vector<int> SelectedRows() const;
  bool WaitUntilReady();
  void RestoreColumns();
  void SaveColumns();

  GQXMTHistoryMgrTool* mTool;
  GQXMTCommandStateTool* mCommands;
  GauSecureImageMenuButton* mExportButton = nullptr;
  NimUIPaneImagePushButton* mStatisticsButton = nullptr;
  NimUIPaneImagePushButton* mRemoveButton = nullptr;
  MLVContextMenuContainingListView* mList = nullptr;
  NimUIPaneStaticText* mStatusText = nullptr;
  FilterLevel mFilter;
  bool mFilterBuilt = false;
};
