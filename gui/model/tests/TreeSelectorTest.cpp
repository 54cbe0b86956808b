/*
 * Checks the tree selectors, which work like the list selectors but on paths: the caller passes
 * the shown nodes in display order and a position among them, and the selector changes a
 * NimUITreeSelection. Ranges therefore run over what is shown, across levels of the tree. In the
 * platform tests the steps build on each other, so each input starts from the selection, lead and
 * anchor that the previous one left. The root has an empty but valid path, which must not be
 * confused with the invalid path that stands for no anchor.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "gui/core/NimUIEvent.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/model/NimUIPlatformTreeSelector.h"
#include "gui/model/NimUISelectionCommands.h"
#include "gui/model/NimUISingleTreeSelector.h"
#include "gui/model/NimUITreeSelection.h"
#include "gui/model/tests/ModelRecorder.h"
#include "gui/testing/NimUITestFixture.h"

namespace {
using Path = NimUITreePath;
constexpr uint32_t kChanged = NimUITreeSelection::kSelectionChanged;
// The shown nodes of a small tree with its root, in display order.
const std::vector<Path> kShown = {Path(), Path{0}, Path{0, 0}, Path{0, 1}, Path{1}};

std::vector<Path> Paths(const NimUITreeSelection& selection) {
  return std::vector<Path>(selection.SelectedBegin(), selection.SelectedEnd());
}

NimUIClickRecord Click(uint32_t modifiers) {
  NimUIClickRecord click;
  click.modifiers = modifiers;
  return click;
}

NimUIKeyRecord Key(uint32_t keyCode, uint32_t modifiers) {
  NimUIKeyRecord key;
  key.keyCode = keyCode;
  key.modifiers = modifiers;
  return key;
}

TEST(PlatformTreeSelectorTest, ClicksSelectRangesOfShownPathsFromTheAnchor) {
  NimUITreeSelection selection;
  NimUIPlatformTreeSelector selector(&selection);
  ModelRecorder recorder(&selection);
  // With no anchor, a Shift-click selects its target alone: the invalid anchor is not the root.
  EXPECT_TRUE(selector.HandleClick(kShown, 2, Click(kNimUIModifierShift)));
  EXPECT_EQ((std::vector<Path>{Path{0, 0}}), Paths(selection));

  // The first click left the anchor on {0, 0} at position 2. The range to position 4 takes in {0,
  // 1} and {1}, and only the lead moves.
  EXPECT_TRUE(selector.HandleClick(kShown, 4, Click(kNimUIModifierShift)));
  EXPECT_EQ((std::vector<Path>{Path{0, 0}, Path{0, 1}, Path{1}}), Paths(selection));
  EXPECT_EQ((Path{0, 0}), selection.GetAnchorPath());
  EXPECT_EQ(Path{1}, selection.GetLeadPath());

  // Position 3 is {0, 1}, which is selected, so Control takes it out and leaves its neighbours.
  // The three clicks so far have sent one message each.
  EXPECT_TRUE(selector.HandleClick(kShown, 3, Click(kNimUIModifierControl)));
  EXPECT_EQ((std::vector<Path>{Path{0, 0}, Path{1}}), Paths(selection));
  EXPECT_EQ(3, recorder.Count(kChanged));

  // Position -1 is below the nodes and clears the selection, while 5 is the first position past
  // the five shown nodes and throws.
  EXPECT_TRUE(selector.HandleClick(kShown, -1, Click(0)));
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_THROW(selector.HandleClick(kShown, 5, Click(0)), std::out_of_range);
}

TEST(PlatformTreeSelectorTest, LeftIsHandledOnlyWithOneSelectedNodeAndOtherKeysNotAtAll) {
  NimUITreeSelection selection;
  NimUIPlatformTreeSelector selector(&selection);
  selection.SetSelected(Path{0, 1}, true);
  selection.SetSelected(Path{1}, true);
  ModelRecorder recorder(&selection);
  // Left is refused while two nodes are selected. Right and Home are refused as well, as are Down
  // with Control and Down without a target, and none of them may touch the selection.
  EXPECT_FALSE(selector.HandleNavigationKey(kShown, 1, Key(kNimUIKeyLeft, 0)));
  EXPECT_FALSE(selector.HandleNavigationKey(kShown, 1, Key(kNimUIKeyRight, 0)));
  EXPECT_FALSE(selector.HandleNavigationKey(kShown, 1, Key(kNimUIKeyHome, 0)));
  EXPECT_FALSE(selector.HandleNavigationKey(kShown, 1, Key(kNimUIKeyDown, kNimUIModifierControl)));
  EXPECT_FALSE(selector.HandleNavigationKey(kShown, -1, Key(kNimUIKeyDown, 0)));
  EXPECT_TRUE(recorder.entries.empty());

  // One node, {0, 1}, remains, so Left is now accepted. The caller passes position 1, the parent
  // {0}, which becomes the whole selection with lead and anchor, even though Shift is held.
  selection.SetSelected(Path{1}, false);
  EXPECT_TRUE(selector.HandleNavigationKey(kShown, 1, Key(kNimUIKeyLeft, kNimUIModifierShift)));
  EXPECT_EQ(std::vector<Path>{Path{0}}, Paths(selection));
  EXPECT_EQ(Path{0}, selection.GetLeadPath());
  EXPECT_EQ(Path{0}, selection.GetAnchorPath());

  // With the anchor on {0} at position 1, Shift+Down to position 3 selects positions 1 to 3. The
  // anchor stays, so a further Shift key would start from the same node.
  EXPECT_TRUE(selector.HandleNavigationKey(kShown, 3, Key(kNimUIKeyDown, kNimUIModifierShift)));
  EXPECT_EQ((std::vector<Path>{Path{0}, Path{0, 0}, Path{0, 1}}), Paths(selection));
  EXPECT_EQ(Path{0}, selection.GetAnchorPath());
  EXPECT_EQ((Path{0, 1}), selection.GetLeadPath());
  // Position 0 is the root, whose empty path can be selected like the others. Without Shift it
  // replaces the range.
  EXPECT_TRUE(selector.HandleNavigationKey(kShown, 0, Key(kNimUIKeyUp, 0)));
  EXPECT_EQ(std::vector<Path>{Path()}, Paths(selection));
}

TEST(SingleTreeSelectorTest, ClicksAndUnmodifiedKeysSelectOneNode) {
  NimUITreeSelection selection;
  NimUISingleTreeSelector selector(&selection);
  EXPECT_TRUE(selector.HandleClick(kShown, 1, Click(0)));
  // Control does not toggle or add here: {0, 1} replaces {0}.
  EXPECT_TRUE(selector.HandleClick(kShown, 3, Click(kNimUIModifierControl)));
  EXPECT_EQ((std::vector<Path>{Path{0, 1}}), Paths(selection));
  // With Shift the key is not handled at all, while the same target without a modifier is
  // selected.
  EXPECT_FALSE(selector.HandleNavigationKey(kShown, 4, Key(kNimUIKeyDown, kNimUIModifierShift)));
  EXPECT_TRUE(selector.HandleNavigationKey(kShown, 4, Key(kNimUIKeyDown, 0)));
  EXPECT_EQ(std::vector<Path>{Path{1}}, Paths(selection));
  EXPECT_THROW(selector.HandleClick(kShown, 9, Click(0)), std::out_of_range);
}

using TreeSelectorCommandTest = NimUITestFixture;

TEST_F(TreeSelectorCommandTest, SelectAllCoversTheShownNodesAndKeepsLeadAndAnchor) {
  NimUITreeSelection selection;
  NimUIPlatformTreeSelector selector(&selection);
  selection.SetSelected(Path{0}, true);
  // Moves the lead away from the anchor, which stays on {0}, so that a command changing either of
  // them would be noticed.
  selection.SetLeadPath(Path{1});
  NimUIMenuItem selectAll;
  selectAll.SetCommand(kNimUICommandSelectAll);
  EXPECT_TRUE(selector.UpdateCommandStatus(kShown, &selectAll));
  EXPECT_TRUE(selectAll.IsEnabled());

  NimUIEvent command(kNimUICommandSelectAll);
  EXPECT_TRUE(selector.ExecuteCommand(kShown, &command));
  // {0} was selected before the root, yet the paths read back in display order, so the selection
  // does not keep the order in which nodes were added.
  EXPECT_EQ(kShown, Paths(selection));
  EXPECT_EQ(Path{1}, selection.GetLeadPath());
  EXPECT_EQ(Path{0}, selection.GetAnchorPath());
  // The command is still recognised once all the shown nodes are selected, but its item is
  // disabled.
  EXPECT_TRUE(selector.UpdateCommandStatus(kShown, &selectAll));
  EXPECT_FALSE(selectAll.IsEnabled());

  NimUIEvent clear(kNimUICommandDeselectAll);
  EXPECT_TRUE(selector.ExecuteCommand(kShown, &clear));
  EXPECT_TRUE(selection.IsEmpty());
  NimUIMenuItem deselectAll;
  deselectAll.SetCommand(kNimUICommandDeselectAll);
  // An empty selection leaves nothing to deselect, so the item is answered and disabled.
  EXPECT_TRUE(selector.UpdateCommandStatus(kShown, &deselectAll));
  EXPECT_FALSE(deselectAll.IsEnabled());
}
}  // namespace
