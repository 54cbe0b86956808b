#pragma once

#include <cstdint>

#include "base/container/GHashTable.h"
#include "base/string/GString.h"
#include "monitor/widgets/GauWindow.h"

class NimUIBoxLayout;
class NimUIGridLayout;
class NimUIPane;
class NimUIPaneButton;

// The figures of the jobs the history view holds: files per hot folder, processing time and pages
// per job (minimum, average, maximum) and totals. It shows the texts of its own copy of the table
// the history tool computed, so later changes of the history leave an open window as it was.
class GQXMUStatisticsWindow : public GauWindow {
 public:
  explicit GQXMUStatisticsWindow(const GHashTable<int, GString>& table);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // The table's text for the key; empty when the table has none.
  GString GetValue(int key) const;
  NimUIPaneButton* GetOKButton() const { return mOKButton; }

 private:
  NimUIPane* AddGroup(NimUIPane* parent, NimUIBoxLayout* column, int titleID, NimUIGridLayout*& grid, int rows,
                      int columns);
  void AddStatisticsRow(NimUIGridLayout* grid, NimUIPane* group, int row, int labelID, int key);

  GHashTable<int, GString> mTable;
  NimUIPaneButton* mOKButton = nullptr;
};

// Opens a new statistics window on a copy of the table and returns at once.
GQXMUStatisticsWindow* ShowStatisticsWindow(const GHashTable<int, GString>& table);
