#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUIPaneScrollView.h"
#include "sysframework/prefs/NoxPreferences.h"

class NimUIListModel;
class NimUIListSelection;
class NimUIModelComparator;
class NimUIModelRenderer;
class NimUIPaneListHeader;
class NimUIPaneListViewFrame;

// The list (and table) control ('lstv'): a scroll view that puts a column header above a frame
// that shows the rows of a list model. The view holds no data: everything about columns goes to
// the header, everything about rows to the frame. A new view has one column, no renderer, no
// model, no selector and no visible header.
class NimUIPaneListView : public NimUIPaneScrollView {
 public:
  // Selection modes.
  static constexpr int32_t kNoSelection = 0;
  static constexpr int32_t kSingleSelection = 1;
  static constexpr int32_t kPlatformSelection = 2;

  // The description may give 'rndr' (the renderer of column 0, taken over), 'modl' (the list
  // model shown) and 'selm' (the selection mode).
  NimUIPaneListView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);
  ~NimUIPaneListView() override;

  uint32_t GetPaneKind() const override;
  void SetAcceptsDrops(bool accepts) override;
  bool AcceptsDrops() const override;

  // Rows: passed to the frame, which takes renderers and comparators over.
  void SetColumnCount(int32_t count);
  void SetModel(NimUIListModel* model);
  void SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer);
  void SetColumnComparator(int32_t column, NimUIModelComparator* comparator);
  NimUIListSelection* GetSelection() const;
  void BeginUpdate();
  void EndUpdate();
  // 1 single selection, 2 the platform's multiple selection, anything else none.
  void SetSelectionMode(int32_t mode);

  // Columns: passed to the header.
  int32_t GetColumnCount() const;
  bool IsColumnVisible(int32_t column) const;
  void SetColumnTitle(int32_t column, const std::u16string& title);
  void SetColumnWidth(int32_t column, int32_t width);
  void SetColumnWeight(int32_t column, int32_t weight);
  void SetColumnVisible(int32_t column, bool visible);
  void SetColumnSizingMode(int32_t mode);
  // The header moves the column without telling anyone; the view shows the new order at once.
  void MoveColumn(int32_t column, int32_t insertionPoint);
  void ShowHeader(bool show);

  // The larger of what the title and what the widest cell need.
  int32_t GetPreferredColumnWidth(int32_t column);
  // The model row at a point in the view's coordinates, -1 for none; with clip, a point outside
  // the frame (all edges inclusive) is none.
  int32_t RowAtPoint(const NimUIPoint& point, bool clip);
  void SaveHeaderState(const NimSys::NoxPreferencesGroupRef& group);

  NimUIPaneListHeader* GetHeader() const { return mHeader; }
  NimUIPaneListViewFrame* GetListFrame() const { return mFrame; }

 private:
  NimUIPaneListViewFrame* mFrame;
  NimUIPaneListHeader* mHeader;
};
