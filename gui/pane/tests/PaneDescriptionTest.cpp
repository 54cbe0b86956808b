#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/core/NimUIDescription.h"
#include "gui/pane/NimUIButtonRole.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestFixture.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
BroadcastRecorder* gRecorder = nullptr;

// A container that lets the test hear its set-up broadcast and its button roles.
class RecordedPane : public NimUIPaneContaining, public NimUIButtonRole {
 public:
  RecordedPane(NimUIPane* super, uint32_t id, const NimUIDescriptionEntry* description)
      : NimUIPaneContaining(super, id, description) {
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
  callback.target = nullptr;
  const auto creator = reinterpret_cast<intptr_t>(&MakeRecorded);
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
  EXPECT_EQ((NimUIRect{20, 10, 120, 110}), first->GetFrame());
  // A 'prnt' that names nothing falls back to the container.
  EXPECT_EQ(41u, top[1]->GetPaneID());
  EXPECT_EQ(42u, window->GetAutomaticPaneID());

  // The nested pane's description coordinates are the container's.
  ASSERT_EQ(1, first->CountSubPanes());
  auto* nested = dynamic_cast<RecordedPane*>(first->GetSubPane(0));
  ASSERT_NE(nullptr, nested);
  EXPECT_EQ(2u, nested->GetPaneID());
  EXPECT_EQ((NimUIRect{5, 5, 15, 35}), nested->GetFrame());
  EXPECT_EQ(nested, callback.target);

  EXPECT_TRUE(nested->isDefault);
  EXPECT_FALSE(nested->isCancel);
  EXPECT_TRUE(dynamic_cast<RecordedPane*>(first)->isCancel);
  const std::vector<NimSys::Broadcaster*> setUp = mRecorder.SendersOf(FourCharCode("pscs"));
  for (NimUIPane* pane : {first, static_cast<NimUIPane*>(nested), top[1]}) {
    EXPECT_TRUE(pane->HasListener(window));
    EXPECT_EQ(1, std::count(setUp.begin(), setUp.end(), static_cast<NimSys::Broadcaster*>(pane)));
  }
}

TEST_F(PaneDescriptionTest, AnIdOffsetRaisesIdsAndParentsFollowIt) {
  auto* window = new NimUIWindow(0, FourCharCode("offs"));
  auto* container = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 200, 200});
  const auto creator = reinterpret_cast<intptr_t>(&MakeRecorded);
  static const uint32_t kUnknownClass = FourCharCode("none");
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
  container->BuildFromDescription(list, 100, false, 0, 5, 0, 5, 0, -5, 0, -5);
  ASSERT_EQ(1, container->CountSubPanes());
  NimUIPane* parent = container->GetSubPane(0);
  EXPECT_EQ(103u, parent->GetPaneID());
  EXPECT_EQ(container->FindPaneByID(104), parent->FindPaneByID(104));
  ASSERT_NE(nullptr, parent->FindPaneByID(104));
  EXPECT_EQ((NimUIRect{10, 5, 20, 15}), parent->FindPaneByID(104)->GetFrame());
  // An unregistered class is skipped; once registered it builds.
  NimUIDescription::RegisterPaneClass(kUnknownClass, &MakeRecorded);
  container->BuildFromDescription(list, 200, false, 0, 5, 0, 5, 0, -5, 0, -5);
  EXPECT_NE(nullptr, container->FindPaneByID(208));
  EXPECT_NE(nullptr, container->FindPaneByID(204));
}

TEST_F(PaneDescriptionTest, AContainerBuildsTheListNamedByItsOwnIdAndWithoutWindowBuildsNothing) {
  auto* window = new NimUIWindow(0, FourCharCode("cont"));
  const auto creator = reinterpret_cast<intptr_t>(&NimUIPaneContaining::Create);
  const NimUIDescriptionEntry description[] = {
      {9, FourCharCode("pani"), 0},        {11, FourCharCode("clsf"), creator}, {0, 0, 0}, {7, FourCharCode("pani"), 0},
      {12, FourCharCode("clsf"), creator}, {13, FourCharCode("clsf"), creator}, {0, 0, 0}, {0, 0, 0}};
  auto* container = new NimUIPaneContaining(window->GetRootPane(), 7, description);
  ASSERT_EQ(2, container->CountSubPanes());
  EXPECT_EQ(12u, container->GetSubPane(0)->GetPaneID());
  EXPECT_EQ(13u, container->GetSubPane(1)->GetPaneID());
  EXPECT_EQ(nullptr, container->FindPaneByID(11));

  NimUIPaneContaining loose(nullptr, NimUIRect{0, 0, 50, 50});
  loose.BuildFromDescription(description + 4, 0, false, 0, 5, 0, 5, 0, -5, 0, -5);
  EXPECT_EQ(0, loose.CountSubPanes());
}
}  // namespace
