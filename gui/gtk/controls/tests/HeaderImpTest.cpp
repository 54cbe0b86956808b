/*
 * Drives the GTK list header in a real window on the test display and checks that the header pane,
 * its GTK imp and the native tree view columns agree. A test shows a header of four columns,
 * changes it through a pointer click, the pane, the imp or GTK itself, and reads the result back,
 * often from another of these sides. Changes that need a turn of GTK's main loop are awaited
 * before they are checked, while those the imp makes itself are checked at once.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "gui/gtk/controls/PGtkControlSupport.h"
#include "gui/gtk/controls/PGtkPaneListHeaderImp.h"
#include "gui/gtk/controls/tests/ControlTestSupport.h"
#include "gui/view/NimUIPaneListHeader.h"

namespace {
class HeaderImpTest : public ControlTest {
 protected:
  // The rectangle reads top, left, bottom, right, so the header is 380 wide and 30 high. Its
  // columns take 120 + 60 + 80 + 80 = 340 of that, so they fit with 40 to spare. The header is
  // returned unshown, which lets a test change its frame first.
  NimUIPaneListHeader* MakeHeader(NimUIWindow* window, int32_t sizingMode) {
    auto* header = new NimUIPaneListHeader(window->GetRootPane(), 0u);
    header->SetSizingMode(sizingMode);
    header->SetFrame(NimUIRect{10, 10, 40, 390});
    header->InsertColumn(0, u"Name", 120);
    header->InsertColumn(1, u"Size", 60);
    header->InsertColumn(2, u"Date", 80);
    header->InsertColumn(3, u"Status", 80);
    return header;
  }
  // Null when the header's imp is of another class.
  static PGtkPaneListHeaderImp* ImpOf(NimUIPaneListHeader* header) {
    return dynamic_cast<PGtkPaneListHeaderImp*>(header->GetHeaderImp());
  }
  static guint CountColumns(PGtkPaneListHeaderImp* imp) {
    GList* columns = gtk_tree_view_get_columns(imp->GetTreeView());
    const guint count = g_list_length(columns);
    // GTK hands over the list but keeps the columns, so the list's nodes are freed and the columns
    // left alone.
    g_list_free(columns);
    return count;
  }
};

TEST_F(HeaderImpTest, ClicksSelectASortableItemAndThenFlipItsDirection) {
  NimUIWindow* window = MakeWindow();
  NimUIPaneListHeader* header = MakeHeader(window, NimUIPaneListHeader::kSizingByUser);
  ASSERT_TRUE(ShowPane(window, header));
  PGtkPaneListHeaderImp* imp = ImpOf(header);
  ASSERT_NE(nullptr, imp);
  // One native column per item, and the filler after them.
  EXPECT_EQ(5u, CountColumns(imp));

  GtkWidget* sizeButton = gtk_tree_view_column_get_button(imp->GetColumn(1));
  // The click is aimed at the middle of the button's allocation, so the button has to be on the
  // screen first.
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(sizeButton) != FALSE; }));
  ClickWidget(sizeButton);
  // A loaded display may deliver the click after the helper's round trip.
  EXPECT_TRUE(WaitUntil([&] { return imp->GetSelectedItem() == 1; }));
  EXPECT_EQ(1, imp->GetSelectedItem());
  EXPECT_TRUE(gtk_tree_view_column_get_sort_indicator(imp->GetColumn(1)));
  EXPECT_FALSE(gtk_tree_view_column_get_sort_indicator(imp->GetColumn(0)));
  // Read after the click that selected the column. The next two clicks are compared with this
  // value, so the test holds whichever direction a new selection starts with.
  const int32_t direction = imp->GetItem(1).sortDirection;

  // The selected item's direction flips on every click.
  imp->ClickItem(1);
  EXPECT_NE(direction, imp->GetItem(1).sortDirection);
  imp->ClickItem(1);
  EXPECT_EQ(direction, imp->GetItem(1).sortDirection);

  // An unsortable item takes no click.
  NimUIListHeaderItem item = imp->GetItem(3);
  // The item is a copy: the change reaches the header only when SetItem hands it back.
  item.sortable = false;
  imp->SetItem(3, item);
  imp->ClickItem(3);
  EXPECT_EQ(1, imp->GetSelectedItem());
  // Items run from 0 to 3. Place 4 belongs to the filler among the native columns, but it is no
  // item and throws as a negative index does.
  EXPECT_THROW(imp->ClickItem(4), std::out_of_range);
  EXPECT_THROW(imp->GetItem(4), std::out_of_range);
  EXPECT_THROW(imp->SetItem(-1, item), std::out_of_range);
}

TEST_F(HeaderImpTest, RemovingItemsMovesTheSelection) {
  NimUIWindow* window = MakeWindow();
  NimUIPaneListHeader* header = MakeHeader(window, NimUIPaneListHeader::kSizingByUser);
  ASSERT_TRUE(ShowPane(window, header));
  PGtkPaneListHeaderImp* imp = ImpOf(header);
  imp->SetSelectedItem(2);
  // The selection moves to the left neighbour, 1, although "Status" has slid into the free place
  // 2, and the sort arrow goes with it.
  imp->RemoveItem(2);
  EXPECT_EQ(1, imp->GetSelectedItem());
  EXPECT_TRUE(gtk_tree_view_column_get_sort_indicator(imp->GetColumn(1)));
  imp->SetSelectedItem(0);
  // Item 0 has no left neighbour, so the selection becomes -1, none, and does not pass to "Size",
  // which is now item 0.
  imp->RemoveItem(0);
  EXPECT_EQ(-1, imp->GetSelectedItem());
  EXPECT_EQ(u"Size", imp->GetItem(0).title);
  imp->RemoveAllItems();
  // GetColumn answers null for an item that is gone, where GetItem throws. The one native column
  // left is the filler.
  EXPECT_EQ(nullptr, imp->GetColumn(0));
  EXPECT_EQ(1u, CountColumns(imp));
}

TEST_F(HeaderImpTest, AWidthTheProgramSetsHoldsAtOnceForTheRowsLaidOutBeforeGtkAllocates) {
  NimUIWindow* window = MakeWindow();
  NimUIPaneListHeader* header = MakeHeader(window, NimUIPaneListHeader::kSizingByUser);
  ASSERT_TRUE(ShowPane(window, header));
  PGtkPaneListHeaderImp* imp = ImpOf(header);
  // Waits until GTK has given the column a width, so that the new one has an older allocation to
  // win against.
  ASSERT_TRUE(WaitUntil([&] { return gtk_tree_view_column_get_width(imp->GetColumn(3)) > 0; }));
  header->SetColumnWidth(3, 190);
  // No main loop runs between the call and this read, so the value cannot come from a GTK
  // allocation. The same read after the wait checks that the allocation did not put another width
  // in its place.
  EXPECT_EQ(190, header->GetColumnWidth(3));
  ASSERT_TRUE(WaitUntil([&] { return gtk_tree_view_column_get_width(imp->GetColumn(3)) >= 190; }));
  EXPECT_EQ(190, header->GetColumnWidth(3));
}

// A column as wide as its preferred width shows its whole title once sorted: the arrow that comes
// beside the title has its room from the start, and the preferred width stays as it was.
TEST_F(HeaderImpTest, SortingAColumnAsWideAsItsPreferredWidthLeavesItsTitleWhole) {
  NimUIWindow* window = MakeWindow(600, 300);
  NimUIPaneListHeader* header = MakeHeader(window, NimUIPaneListHeader::kSizingByUser);
  // At 580 wide the header has ample room for its columns, so a shortened title could not be
  // blamed on a narrow pane.
  header->SetFrame(NimUIRect{10, 10, 40, 590});
  ASSERT_TRUE(ShowPane(window, header));
  PGtkPaneListHeaderImp* imp = ImpOf(header);
  GtkWidget* button = gtk_tree_view_column_get_button(imp->GetColumn(3));
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(button) != FALSE; }));
  GtkWidget* title = nullptr;
  // Searches the button's widget tree for its label, with the vector as a stack, since the label
  // may lie some levels down.
  std::vector<GtkWidget*> walk{button};
  while (title == nullptr && !walk.empty()) {
    GtkWidget* widget = walk.back();
    walk.pop_back();
    if (GTK_IS_LABEL(widget)) title = widget;
    for (GtkWidget* child : PGtkControlSupport::Children(widget)) walk.push_back(child);
  }
  ASSERT_NE(nullptr, title);
  gint needed = 0;
  gint natural = 0;
  // The natural width is the room the whole title takes. The minimum can be smaller for a label
  // that may be shortened, so the check below uses the natural one.
  gtk_widget_get_preferred_width(title, &needed, &natural);

  // Taken before the selection brings the arrow, so that the later comparison shows whether the
  // arrow changed it.
  const int32_t unsorted = imp->GetItemPreferredWidth(3);
  header->SetColumnWidth(3, unsorted);
  imp->SetSelectedItem(3);
  ASSERT_TRUE(gtk_tree_view_column_get_sort_indicator(imp->GetColumn(3)));
  EXPECT_EQ(unsorted, imp->GetItemPreferredWidth(3));
  EXPECT_TRUE(WaitUntil([&] {
    return gtk_tree_view_column_get_width(imp->GetColumn(3)) == unsorted &&
           gtk_widget_get_allocated_width(title) >= natural;
  })) << "the title \"Status\" needs "
      << natural << " px and has " << gtk_widget_get_allocated_width(title) << " in a column "
      << gtk_tree_view_column_get_width(imp->GetColumn(3)) << " wide";
}

TEST_F(HeaderImpTest, ColumnsKeepTheirMinimumWidthAndResizeOnlyWhenTheUserSizes) {
  NimUIWindow* window = MakeWindow();
  NimUIPaneListHeader* header = MakeHeader(window, NimUIPaneListHeader::kSizingByUser);
  ASSERT_TRUE(ShowPane(window, header));
  PGtkPaneListHeaderImp* imp = ImpOf(header);
  NimUIListHeaderItem item = imp->GetItem(0);
  item.minimumWidth = 50;
  imp->SetItem(0, item);
  EXPECT_TRUE(gtk_tree_view_column_get_resizable(imp->GetColumn(0)));
  // A narrowing as a divider drag gives it.
  gtk_tree_view_column_set_fixed_width(imp->GetColumn(0), 20);
  // The width arrives from GTK later, so the wait is for any change from 120. The value then has
  // to be the minimum, 50, and not the 20 that was asked for.
  ASSERT_TRUE(WaitUntil([&] { return imp->GetItem(0).width != 120; }));
  EXPECT_EQ(50, imp->GetItem(0).width);
  EXPECT_GE(imp->GetItemPreferredWidth(0), 11);

  NimUIWindow* other = MakeWindow();
  NimUIPaneListHeader* weighted = MakeHeader(other, NimUIPaneListHeader::kSizingByWeight);
  // Its columns need more room than the pane has: GTK gives the header at least that room, and the
  // list's own window cuts it at its edge.
  weighted->Show();
  // ShowPane would wait for a width equal to the frame's, which this header may exceed, so the
  // window is shown directly and the wait accepts a larger width.
  ASSERT_TRUE(ShowAndWait(other));
  ASSERT_TRUE(WaitUntil(
      [&] { return gtk_widget_get_allocated_width(WidgetOf(weighted)) >= weighted->GetFrame().Width(); }));
  EXPECT_FALSE(gtk_tree_view_column_get_resizable(ImpOf(weighted)->GetColumn(0)));
  NimUIRect best;
  ImpOf(weighted)->GetBestRect(&best);
  EXPECT_GT(best.Height(), 0);
  EXPECT_GT(best.Width(), 0);
}
}  // namespace
