/*
 * Checks how the selected children of a container are summed up and cleared. MakeRows puts the
 * selection into the hilite states of the row panes; NimUIChildSelection reads them when
 * UpdateChildrenSelectionSummary is called and keeps the result for GetSummary. Clearing writes
 * back to the rows, resets the summary and is told by the container.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui/control/tests/ControlTestWindow.h"
#include "gui/pane/NimUIChildSelection.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/testing/BroadcastRecorder.h"

using NimSys::FourCharCode;

namespace {
class ChildSelectionTest : public ControlTest {
 protected:
  // A container with one row pane per flag, selected where the flag is set.
  NimUIPaneContaining* MakeRows(const std::vector<bool>& selected) {
    auto* container = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 100, 100});
    for (size_t i = 0; i < selected.size(); ++i) {
      auto* row = new NimUIPaneContaining(container, NimUIRect{static_cast<int32_t>(i) * 10, 0, 10, 100});
      // The enabled bit is set on each row so that the clearing test can show that it survives.
      NimUIHiliteState state(NimUIHiliteState::kEnabled);
      state.SetSelected(selected[i]);
      row->SetHiliteState(state);
    }
    return container;
  }
};

TEST_F(ChildSelectionTest, TheSummaryCountsTheSelectedChildren) {
  struct Case {
    std::vector<bool> selected;
    int32_t summary;
  };
  // The edges decide the order of the cases: no children at all count as none selected, and a
  // single selected child counts as all, not as one.
  const Case cases[] = {
      {{}, NimUIChildSelection::kNoneSelected},
      {{false, false}, NimUIChildSelection::kNoneSelected},
      {{true}, NimUIChildSelection::kAllSelected},
      {{true, true, true}, NimUIChildSelection::kAllSelected},
      {{false, true, false}, NimUIChildSelection::kOneSelected},
      {{true, true, false}, NimUIChildSelection::kSomeSelected},
  };
  for (const Case& c : cases) {
    NimUIChildSelection selection(MakeRows(c.selected));
    selection.UpdateChildrenSelectionSummary();
    EXPECT_EQ(c.summary, selection.GetSummary()) << c.selected.size() << " children";
  }
}

TEST_F(ChildSelectionTest, ClearingUnselectsEveryChildAndBroadcastsOnce) {
  NimUIPaneContaining* container = MakeRows({true, false, true});
  // Row 2 is one of the two selected rows. Hiding it shows that clearing reaches hidden children
  // too.
  container->GetSubPane(2)->Hide();
  NimUIChildSelection selection(container);
  selection.UpdateChildrenSelectionSummary();
  ASSERT_EQ(NimUIChildSelection::kSomeSelected, selection.GetSummary());
  BroadcastRecorder recorder({container});

  selection.ClearChildrenSelectedState();
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(container->GetSubPane(i)->GetHiliteState().IsSelected()) << i;
    // The other bits of the state stay.
    EXPECT_TRUE(container->GetSubPane(i)->GetHiliteState().IsEnabled()) << i;
  }
  EXPECT_EQ(NimUIChildSelection::kNoneSelected, selection.GetSummary());
  // Two rows lose their selection, yet the container sends one 'selc' for the whole call, not one
  // per row.
  EXPECT_EQ(1, recorder.Count(FourCharCode("selc"))) << recorder.Describe();

  // Nothing selected: nothing to tell.
  recorder.Clear();
  selection.ClearChildrenSelectedState();
  EXPECT_EQ(0, recorder.Count(FourCharCode("selc")));
}

}  // namespace
