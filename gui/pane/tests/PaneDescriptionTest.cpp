/*
 * Builds panes from lists of id, key and value entries and checks the tree that results: ids,
 * nesting, frames, button roles, broadcasts and edge groups. A list reaches the builder through a
 * window's constructor, a container's constructor or BuildFromDescription, and the outcome is read
 * back with FindPaneByID, GetSubPane and the window's edge aligner. Lists carry creators, result
 * pointers and callbacks as addresses cast to integers. The fixture must publish its recorder
 * before a list is built, because recorded panes look it up while they are constructed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/alignment/PaneEdgeAligner.h"
#include "gui/core/NimUIDescription.h"
#include "gui/pane/NimUIButtonRole.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// Global because a creator's parameters leave no room for a recorder.
BroadcastRecorder* gRecorder = nullptr;

// A container that lets the test hear its set-up broadcast and its button roles.
class RecordedPane : public NimUIPaneContaining, public NimUIButtonRole {
 public:
  RecordedPane(NimUIPane* super, uint32_t id, const NimUIDescriptionEntry* description)
      : NimUIPaneContaining(super, id, description) {
    // Listening from the constructor on catches a broadcast sent right after the creator returns,
    // before the test body could subscribe.
    if (gRecorder != nullptr) gRecorder->Listen(this);
  }
  void SetDefault(bool on) override { isDefault = on; }
  void SetCancel(bool on) override { isCancel = on; }
  bool isDefault = false;
  bool isCancel = false;
};

NimUIPane* MakeRecorded(NimUIPane* super, uint32_t id, const NimUIDescriptionEntry* description) {
  return new RecordedPane(super, id, description);
}

class Callback : public NimUIDescriptionCallback {
 public:
  void SetTarget(NimUIPane* pane) override { target = pane; }
  NimUIPane* target = nullptr;
};

std::vector<NimUIPane*> SubPanesOf(NimUIPane* pane) {
  std::vector<NimUIPane*> panes;
  for (int32_t index = 0; index < pane->CountSubPanes(); ++index) panes.push_back(pane->GetSubPane(index));
  return panes;
}

class PaneDescriptionTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    gRecorder = &mRecorder;
  }
  void TearDown() override {
    NimUITestFixture::TearDown();
    gRecorder = nullptr;
  }
  BroadcastRecorder mRecorder;
};

TEST_F(PaneDescriptionTest, AWindowBuildsItsPaneListWithAutomaticIdsNestingAndButtons) {
  static NimUIPane* stored = nullptr;
  static Callback callback;
  // The static keeps its value when the test is repeated in one process, and an old pane here
  // could pass for a fresh result.
  callback.target = nullptr;
  const auto creator = reinterpret_cast<intptr_t>(&MakeRecorded);
  // The button ids 2 and 40 are named before either pane exists, so the roles can only be given
  // once the panes are built. 'auto' starts the automatic ids at 40: the id-0 creators become 40
  // and 41, while the explicit 2 uses up none.
  const NimUIDescriptionEntry description[] = {
      {0, FourCharCode("acpt"), 2},
      {0, FourCharCode("rjct"), 40},
      {0, FourCharCode("pani"), 0},
      {40, FourCharCode("auto"), 0},
      // An id-0 creator takes the next automatic id; the id-0 entries after it are its own.
      {0, FourCharCode("clsf"), creator},
      {0, FourCharCode("left"), 10},
      {0, FourCharCode("righ"), 110},
      {0, FourCharCode("top "), 20},
      {0, FourCharCode("bott"), 120},
      {0, FourCharCode("pntr"), reinterpret_cast<intptr_t>(&stored)},
      {2, FourCharCode("clsf"), creator},
      {2, FourCharCode("prnt"), 40},
      {2, FourCharCode("left"), 15},
      {2, FourCharCode("righ"), 45},
      {2, FourCharCode("top "), 25},
      {2, FourCharCode("bott"), 35},
      {2, FourCharCode("call"), reinterpret_cast<intptr_t>(&callback)},
      {0, FourCharCode("clsf"), creator},
      {0, FourCharCode("prnt"), 77},
      {0, 0, 0},
      {0, 0, 0}};
  auto* window = new NimUIWindow(0, FourCharCode("desc"), nullptr, description);
  NimUIPaneWindowPane* root = window->GetRootPane();

  std::vector<NimUIPane*> top = SubPanesOf(root);
  ASSERT_EQ(2u, top.size());
  NimUIPane* first = top[0];
  EXPECT_EQ(40u, first->GetPaneID());
  EXPECT_EQ(first, stored);
  // Rectangles are written top, left, bottom, right, so left 10, right 110, top 20 and bottom 120
  // read 20, 10, 120, 110.
  EXPECT_EQ((NimUIRect{20, 10, 120, 110}), first->GetFrame());
  // A 'prnt' that names nothing falls back to the container.
  EXPECT_EQ(41u, top[1]->GetPaneID());
  EXPECT_EQ(42u, window->GetAutomaticPaneID());

  // The nested pane's description coordinates are the container's.
  ASSERT_EQ(1, first->CountSubPanes());
  auto* nested = dynamic_cast<RecordedPane*>(first->GetSubPane(0));
  ASSERT_NE(nullptr, nested);
  EXPECT_EQ(2u, nested->GetPaneID());
  // Relative to the super-pane at top 20, left 10: top 25 - 20 = 5, left 15 - 10 = 5, bottom 35 -
  // 20 = 15, right 45 - 10 = 35.
  EXPECT_EQ((NimUIRect{5, 5, 15, 35}), nested->GetFrame());
  EXPECT_EQ(nested, callback.target);

  EXPECT_TRUE(nested->isDefault);
  EXPECT_FALSE(nested->isCancel);
  EXPECT_TRUE(dynamic_cast<RecordedPane*>(first)->isCancel);
  const std::vector<NimSys::Broadcaster*> setUp = mRecorder.SendersOf(FourCharCode("pscs"));
  for (NimUIPane* pane : {first, static_cast<NimUIPane*>(nested), top[1]}) {
    EXPECT_TRUE(pane->HasListener(window));
    // Exactly one: 0 would mean that the set-up broadcast was lost, 2 that the pane was set up
    // twice.
    EXPECT_EQ(1, std::count(setUp.begin(), setUp.end(), static_cast<NimSys::Broadcaster*>(pane)));
  }
}

TEST_F(PaneDescriptionTest, AnIdOffsetRaisesIdsAndParentsFollowIt) {
  auto* window = new NimUIWindow(0, FourCharCode("offs"));
  auto* container = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 200, 200});
  const auto creator = reinterpret_cast<intptr_t>(&MakeRecorded);
  static const uint32_t kUnknownClass = FourCharCode("none");
  // The class that is not registered yet stands between parent and child, so the test also shows
  // that skipping it does not end the walk through the list.
  const NimUIDescriptionEntry list[] = {{3, FourCharCode("clsf"), creator},
                                        {3, FourCharCode("left"), 50},
                                        {3, FourCharCode("righ"), 150},
                                        {3, FourCharCode("top "), 60},
                                        {3, FourCharCode("bott"), 160},
                                        {8, FourCharCode("clas"), static_cast<intptr_t>(kUnknownClass)},
                                        {4, FourCharCode("clsf"), creator},
                                        {4, FourCharCode("prnt"), 3},
                                        {4, FourCharCode("left"), 55},
                                        {4, FourCharCode("righ"), 65},
                                        {4, FourCharCode("top "), 70},
                                        {4, FourCharCode("bott"), 80},
                                        {0, 0, 0}};
  // The offset 100 is added to the entry ids and to the 'prnt' value alike: 3 becomes 103, 4
  // becomes 104, and the child's parent 3 is looked up as 103.
  container->BuildFromDescription(list, 100, false, 0, 5, 0, 5, 0, -5, 0, -5);
  ASSERT_EQ(1, container->CountSubPanes());
  NimUIPane* parent = container->GetSubPane(0);
  EXPECT_EQ(103u, parent->GetPaneID());
  // The same pane from both searches proves that 104 lies below 103. Two nulls would be equal as
  // well, hence the assertion that follows.
  EXPECT_EQ(container->FindPaneByID(104), parent->FindPaneByID(104));
  ASSERT_NE(nullptr, parent->FindPaneByID(104));
  // The child's coordinates count from the container, so its frame is 70 - 60 = 10 at the top and
  // 55 - 50 = 5 at the left of pane 103.
  EXPECT_EQ((NimUIRect{10, 5, 20, 15}), parent->FindPaneByID(104)->GetFrame());
  // An unregistered class is skipped; once registered it builds.
  NimUIDescription::RegisterPaneClass(kUnknownClass, &MakeRecorded);
  // The offset 200 gives this build ids of its own, so 204 and 208 cannot be left over from the
  // first one.
  container->BuildFromDescription(list, 200, false, 0, 5, 0, 5, 0, -5, 0, -5);
  EXPECT_NE(nullptr, container->FindPaneByID(208));
  EXPECT_NE(nullptr, container->FindPaneByID(204));
}

TEST_F(PaneDescriptionTest, AContainerBuildsTheListNamedByItsOwnIdAndWithoutWindowBuildsNothing) {
  auto* window = new NimUIWindow(0, FourCharCode("cont"));
  const auto creator = reinterpret_cast<intptr_t>(&NimUIPaneContaining::Create);
  // Two lists, each headed by a 'pani' entry with the id of its container and closed by a zero
  // entry; one more zero entry closes the whole description. Container 7 has to pass over the list
  // of 9 to reach its own.
  const NimUIDescriptionEntry description[] = {
      {9, FourCharCode("pani"), 0},        {11, FourCharCode("clsf"), creator}, {0, 0, 0}, {7, FourCharCode("pani"), 0},
      {12, FourCharCode("clsf"), creator}, {13, FourCharCode("clsf"), creator}, {0, 0, 0}, {0, 0, 0}};
  auto* container = new NimUIPaneContaining(window->GetRootPane(), 7, description);
  ASSERT_EQ(2, container->CountSubPanes());
  EXPECT_EQ(12u, container->GetSubPane(0)->GetPaneID());
  EXPECT_EQ(13u, container->GetSubPane(1)->GetPaneID());
  EXPECT_EQ(nullptr, container->FindPaneByID(11));

  NimUIPaneContaining loose(nullptr, NimUIRect{0, 0, 50, 50});
  // Entry 4 is the first one behind the heading of list 7. The same entries built two panes above,
  // so the count of 0 comes from the missing window.
  loose.BuildFromDescription(description + 4, 0, false, 0, 5, 0, 5, 0, -5, 0, -5);
  EXPECT_EQ(0, loose.CountSubPanes());
}
// A macro entry followed by its seven entries, for a pane of the list.
void AppendMacro(std::vector<NimUIDescriptionEntry>& list, const char (&macro)[5], intptr_t value,
                 int32_t rightOffset = 0) {
  list.push_back({0, FourCharCode(macro), value});
  for (const uint32_t key : {FourCharCode("gofl"), FourCharCode("gidt"), FourCharCode("goft"), FourCharCode("gidr")})
    list.push_back({0, key, 0});
  list.push_back({0, FourCharCode("gofr"), rightOffset});
  list.push_back({0, FourCharCode("gidb"), 0});
  list.push_back({0, FourCharCode("gofb"), 0});
}

struct ExpectedEdges {
  uint32_t id;
  int32_t left, leftOffset, top, topOffset, right, rightOffset, bottom, bottomOffset;
};

TEST_F(PaneDescriptionTest, RowAndColumnMacrosBecomeTheEdgeGroupsOfTheirPanes) {
  auto* window = new NimUIWindow(0, FourCharCode("macr"));
  auto* container = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 300, 300});
  const auto create = reinterpret_cast<intptr_t>(&NimUIPane::Create);
  std::vector<NimUIDescriptionEntry> list;
  // Panes from id 60 on; the first row's bottom is group 50, new groups follow it.
  list.push_back({60, FourCharCode("auto"), 50});
  list.push_back({0, FourCharCode("clsf"), create});
  AppendMacro(list, "giws", 0);
  list.push_back({0, FourCharCode("clsf"), create});
  // The offset -2 has to show up on this pane's right edge, where 'giws' is expected to give -5,
  // and the next pane's left offset has to be 0.
  AppendMacro(list, "gifl", 0, -2);
  list.push_back({0, FourCharCode("clsf"), create});
  AppendMacro(list, "gilf", 0);
  list.push_back({0, FourCharCode("clsf"), create});
  // The value names the column edge: 777 is expected as the right group of this pane and the left
  // group of the next, in place of a newly counted number.
  AppendMacro(list, "gico", 777);
  list.push_back({0, FourCharCode("clsf"), create});
  AppendMacro(list, "gibl", 0);
  // Stands alone, without the seven entries of a macro; 888 becomes the left group of the pane
  // described next.
  list.push_back({0, FourCharCode("gibc"), 888});
  list.push_back({0, FourCharCode("clsf"), create});
  AppendMacro(list, "gilg", 999);
  list.push_back({0, 0, 0});
  // The last eight arguments are the container's edges as pairs of group and offset: left 501 at
  // 7, top 502 at 8, right 503 at -9, bottom 504 at -6. Groups above 500 stay clear of those
  // counted up from 50, so a mix-up shows.
  container->BuildFromDescription(list.data(), 0, false, 501, 7, 502, 8, 503, -9, 504, -6);

  const ExpectedEdges expected[] = {
      // First row, ended flush: its bottom offsets become 0 and the next row starts on it at 0.
      {60, 501, 7, 502, 8, 51, -5, 50, 0},
      {61, 51, 5, 502, 8, 52, -2, 50, 0},
      {62, 52, 0, 502, 8, 503, -9, 50, 0},
      // Last row: its bottom group, renamed 999 by 'gilg', ends on the container's bottom.
      {63, 501, 7, 50, 0, 777, -5, 504, -6},
      {64, 777, 5, 50, 0, 503, -9, 504, -6},
      {65, 888, 5, 50, 0, 503, -9, 504, -6},
  };
  PaneEdgeAligner* aligner = window->GetEdgeAligner();
  for (const ExpectedEdges& row : expected) {
    SCOPED_TRACE(row.id);
    NimUIPane* pane = container->FindPaneByID(row.id);
    ASSERT_NE(nullptr, pane);
    const int32_t edges[4][3] = {{PaneEdgeGroup::kLeft, row.left, row.leftOffset},
                                 {PaneEdgeGroup::kTop, row.top, row.topOffset},
                                 {PaneEdgeGroup::kRight, row.right, row.rightOffset},
                                 {PaneEdgeGroup::kBottom, row.bottom, row.bottomOffset}};
    for (const auto& edge : edges) {
      // No row expects -1, so a lookup that leaves the outputs untouched fails on the values as
      // well.
      int32_t group = -1;
      int32_t offset = -1;
      EXPECT_TRUE(aligner->FindEdgeGroup(pane, edge[0], &group, &offset));
      EXPECT_EQ(edge[1], group) << "kind " << edge[0];
      EXPECT_EQ(edge[2], offset) << "kind " << edge[0];
    }
  }
  EXPECT_EQ(55, window->GetGroupCounter());
  EXPECT_EQ(66u, window->GetAutomaticPaneID());
}

TEST_F(PaneDescriptionTest, ThreePanesInOneRowShareTheRowsGroupsAndEndOnTheContainersBottom) {
  auto* window = new NimUIWindow(0, FourCharCode("row "));
  auto* container = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 300, 300});
  const auto create = reinterpret_cast<intptr_t>(&NimUIPane::Create);
  std::vector<NimUIDescriptionEntry> list;
  list.push_back({0, FourCharCode("clsf"), create});
  AppendMacro(list, "giws", 0);
  list.push_back({0, FourCharCode("clsf"), create});
  AppendMacro(list, "giws", 0);
  list.push_back({0, FourCharCode("clsf"), create});
  AppendMacro(list, "giel", 0);
  list.push_back({0, 0, 0});
  window->SetAutomaticPaneID(20);
  // Read before the build, which draws its new groups from this counter.
  const int32_t first = window->GetGroupCounter();
  container->BuildFromDescription(list.data(), 0, false, 501, 7, 502, 8, 503, -9, 504, -6);
  PaneEdgeAligner* aligner = window->GetEdgeAligner();
  int32_t group = 0;
  int32_t offset = 0;
  std::vector<int32_t> lefts;
  std::vector<int32_t> rights;
  for (uint32_t id = 20; id < 23; ++id) {
    NimUIPane* pane = container->FindPaneByID(id);
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(aligner->FindEdgeGroup(pane, PaneEdgeGroup::kTop, &group, &offset));
    EXPECT_EQ(502, group);
    ASSERT_TRUE(aligner->FindEdgeGroup(pane, PaneEdgeGroup::kBottom, &group, &offset));
    EXPECT_EQ(504, group);
    EXPECT_EQ(-6, offset);
    aligner->FindEdgeGroup(pane, PaneEdgeGroup::kLeft, &group, &offset);
    lefts.push_back(group);
    aligner->FindEdgeGroup(pane, PaneEdgeGroup::kRight, &group, &offset);
    rights.push_back(group);
  }
  // Neighbours share a group, so the right edges are the left edges moved on by one place. The
  // inner edges begin at first + 1, just as they begin at 51 in the test above, where 50 is the
  // first row's bottom.
  EXPECT_EQ((std::vector<int32_t>{501, first + 1, first + 2}), lefts);
  EXPECT_EQ((std::vector<int32_t>{first + 1, first + 2, 503}), rights);
}

TEST_F(PaneDescriptionTest, AContainerAlignsItsListToItsOwnEdgeGroups) {
  auto* window = new NimUIWindow(0, FourCharCode("own "));
  const auto create = reinterpret_cast<intptr_t>(&NimUIPane::Create);
  // The entries before 'pani' align container 7 itself, and those after it are its list. The right
  // group is given by 'gimr' here, not by 'gidr', and must still reach the pane as 303.
  std::vector<NimUIDescriptionEntry> description = {{7, FourCharCode("gidl"), 301}, {7, FourCharCode("gofl"), 11},
                                                    {7, FourCharCode("gidt"), 302}, {7, FourCharCode("goft"), 12},
                                                    {7, FourCharCode("gimr"), 303}, {7, FourCharCode("gofr"), -13},
                                                    {7, FourCharCode("gidb"), 304}, {7, FourCharCode("gofb"), -14},
                                                    {7, FourCharCode("pani"), 0},   {8, FourCharCode("clsf"), create}};
  AppendMacro(description, "giel", 0);
  description.push_back({0, 0, 0});
  description.push_back({0, 0, 0});
  auto* container = new NimUIPaneContaining(window->GetRootPane(), 7, description.data());
  NimUIPane* pane = container->FindPaneByID(8);
  ASSERT_NE(nullptr, pane);
  PaneEdgeAligner* aligner = window->GetEdgeAligner();
  // The only pane of the list touches all four sides, so it takes over each of the container's
  // groups together with its offset.
  const int32_t expected[4][3] = {{PaneEdgeGroup::kLeft, 301, 11},
                                  {PaneEdgeGroup::kTop, 302, 12},
                                  {PaneEdgeGroup::kRight, 303, -13},
                                  {PaneEdgeGroup::kBottom, 304, -14}};
  for (const auto& edge : expected) {
    int32_t group = 0;
    int32_t offset = 0;
    ASSERT_TRUE(aligner->FindEdgeGroup(pane, edge[0], &group, &offset));
    EXPECT_EQ(edge[1], group);
    EXPECT_EQ(edge[2], offset);
  }
}
}  // namespace
