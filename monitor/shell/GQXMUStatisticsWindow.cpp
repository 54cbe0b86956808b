/*
 * Shows a set of ready-made texts, looked up by integer key, in labelled groups above an OK
 * button. The constructor copies the table, formats the title, fills three groups on the left and
 * one on the right through AddGroup and AddStatisticsRow, then sizes and shows the window. The
 * figures are read through GetValue, so the copy has to be complete before the first label is
 * made. A press of OK arrives in ListenToMessage, which closes the window and schedules its
 * deletion.
 */
#include "monitor/shell/GQXMUStatisticsWindow.h"

#include "base/locale/GLocalization.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneLabel.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/shell/GQXMUViewStrings.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr uint32_t kWindowKind = 0x1102;
constexpr int kMinimum = 41004004;
constexpr int kAverage = 41004005;
constexpr int kMaximum = 41004006;
}  // namespace

GQXMUStatisticsWindow::GQXMUStatisticsWindow(const GHashTable<int, GString>& table)
    : GauWindow(kWindowKind, FourCharCode("QXMs")), mTable(table.Capacity()) {
  // Comes before the first text is looked up by its ID.
  GQXMURegisterViewStrings();
  // Entry by entry, so the window's copy shares nothing with the table the history tool keeps.
  for (int slot = 0; slot < table.Capacity(); ++slot) {
    if (table.IsSlotOccupied(slot)) mTable.Insert(table.SlotKey(slot), table.SlotValue(slot));
  }
  GString title = GGetString(41004000);
  // Keys 0 and 1 supply the two values of the title.
  title.Format(GetValue(0), GetValue(1));
  SetTitle(GStringToWString(title));

  NimUIPane* root = GetRootPane();
  // The figures lie on a page of their own, which scrolls where the screen is too small for them;
  // the OK button's row stays outside it, in view.
  auto* page = new NimUIPaneContaining(root, 0, nullptr);
  page->SetScrollsContent(true);
  auto* left = new NimUIBoxLayout(1, 0, 5);
  auto* right = new NimUIBoxLayout(1, 0, 5);

  // AddGroup points this at the newest group's layout, so a group must be filled before the next
  // AddGroup call; later rows would otherwise land in the wrong group.
  NimUIGridLayout* grid = nullptr;
  // Two rows by three columns: headings in row 0 and values in row 1. The other groups have one
  // row per figure.
  NimUIPane* files = AddGroup(page, left, 41004001, grid, 2, 3);
  static const int kLabels[] = {kMinimum, kAverage, kMaximum};
  for (int column = 0; column < 3; ++column) {
    // Each heading stands over its value: both keep to the right of their column.
    grid->AddPane(column, 0, new NimUIPaneStaticText(files, 0, GauLocalizedString(kLabels[column]), 2), 0, 0);
    // Columns 0, 1 and 2 show keys 4, 5 and 6; keys 7 and 8 appear only as tool tips.
    auto* value = new NimUIPaneLabel(files, 0, GStringToWString(GetValue(4 + column)));
    // The hot folders behind the smallest and the largest count.
    if (column == 0) value->SetToolTipText(GStringToWString(GetValue(7)));
    if (column == 2) value->SetToolTipText(GStringToWString(GetValue(8)));
    grid->AddPane(column, 1, value, 0, 0);
  }
  NimUIPane* time = AddGroup(page, left, 41004002, grid, 3, 2);
  // Rows 0 to 2 read keys 9, 10 and 11, in the label order minimum, average, maximum. The pages
  // group below does the same with keys 12, 13 and 14.
  for (int row = 0; row < 3; ++row) AddStatisticsRow(grid, time, row, kLabels[row], 9 + row);
  NimUIPane* pages = AddGroup(page, left, 41004003, grid, 3, 2);
  for (int row = 0; row < 3; ++row) AddStatisticsRow(grid, pages, row, kLabels[row], 12 + row);

  NimUIPane* total = AddGroup(page, right, 41004007, grid, 6, 2);
  static const int kTotalLabels[] = {41004008, 41004009, 41004010, 41004011, 41004012, 41004013};
  // Runs parallel to kTotalLabels: row 2 pairs label 41004010 with key 15. A further row needs an
  // entry in both arrays, a larger row count in AddGroup and a higher loop bound.
  static const int kTotalKeys[] = {2, 3, 15, 16, 17, 18};
  for (int row = 0; row < 6; ++row) AddStatisticsRow(grid, total, row, kTotalLabels[row], kTotalKeys[row]);
  right->AddPane(new NimUIPaneContaining(page, 0, nullptr), 1, 0, 0);
  auto* columns = new NimUIBoxLayout(0, 0, 10);
  columns->AddLayout(left, 1);
  columns->AddLayout(right, 1);
  page->SetLayout(columns);

  auto* buttons = new NimUIBoxLayout(0, 0, 5);
  buttons->AddPane(new NimUIPaneStaticText(root, 0, std::u16string(), 0), 1, 0, 0);
  mOKButton = new NimUIPaneButton(root, 0, GauLocalizedString(11));
  mOKButton->AddListener(this);
  buttons->AddPane(mOKButton, 0, 0, 0);
  auto* whole = new NimUIBoxLayout(1, 10, 5);
  whole->AddPane(page, 1, 0, 0);
  whole->AddLayout(buttons, 0);
  root->SetLayout(whole);
  // Fitting needs the finished layout, so it follows SetLayout; showing comes after it, so the
  // window appears at its final size.
  FitToRootPane();
  Show();
  Select();
}

NimUIPane* GQXMUStatisticsWindow::AddGroup(NimUIPane* parent, NimUIBoxLayout* column, int titleID,
                                           NimUIGridLayout*& grid, int rows, int columns) {
  auto* group = new NimUIPaneLabelledGroup(parent, 0, GauLocalizedString(titleID));
  // The layout takes columns first, while this method takes rows first: a call with 2, 3 makes a
  // grid of 3 columns and 2 rows.
  grid = new NimUIGridLayout(columns, rows, 5, 5);
  group->SetLayout(grid);
  column->AddPane(group, 0, 0, 0);
  return group;
}

// Uses columns 0 and 1 of the grid, so the group must have been made with two columns and more
// than row rows.
void GQXMUStatisticsWindow::AddStatisticsRow(NimUIGridLayout* grid, NimUIPane* group, int row, int labelID, int key) {
  grid->AddPane(0, row, new NimUIPaneStaticText(group, 0, GauLocalizedString(labelID), 0), 0, 0);
  grid->AddPane(1, row, new NimUIPaneLabel(group, 0, GStringToWString(GetValue(key))), 0, 0);
}

GString GQXMUStatisticsWindow::GetValue(int key) const {
  GString text;
  mTable.Lookup(key, text);
  return text;
}

bool GQXMUStatisticsWindow::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                            NimSys::BroadcastParameter* parameter) {
  // mOKButton is null until the constructor has made the button, and a message may arrive before
  // that.
  if (mOKButton != nullptr && sender == static_cast<NimSys::Broadcaster*>(mOKButton) &&
      message == FourCharCode("phit")) {
    // If the close is refused, the window stays alive. Deletion is put off because this code still
    // runs inside the window, called by a button that belongs to it.
    if (AttemptClose()) DeleteLater();
    return true;
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

// The caller must not delete the result, nor use it after the user has closed the window.
GQXMUStatisticsWindow* ShowStatisticsWindow(const GHashTable<int, GString>& table) {
  // The window deletes itself when it closes.
  return new GQXMUStatisticsWindow(table);
}
