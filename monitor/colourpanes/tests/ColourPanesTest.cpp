#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/container/GTable.h"
#include "base/locale/GLocalization.h"
#include "base/signal/GLibrarySignals.h"
#include "base/string/GString.h"
#include "colour/BCMProfileCatalog.h"
#include "colour/BCMProfileInfo.h"
#include "colour/GovColorManagementCategoryModel.h"
#include "monitor/tools/GovColorManagementSettingsModel.h"
#include "monitor/colourpanes/GovColorManagementCategoryPane.h"
#include "monitor/colourpanes/GovColorManagementPane.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneTabs.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestButtonImps.h"
#include "gui/testing/NimUITestChoiceImps.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/window/NimUIWindow.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
using Items = std::vector<std::u16string>;

// A category whose profiles are the two texts "A" and "B" for every index, with a profile of its
// own outside the list for the indices in mOutside.
class TestCategory : public GovColorManagementCategoryModel {
 public:
  // Each profile starts on list entry 0, "A"; a test sets -1 to get a profile that the list lacks.
  TestCategory() : GovColorManagementCategoryModel(true) {
    for (int& selection : mSelections) selection = 0;
  }
  void GetProfileList(int, GTable<GString>& texts) override {
    texts.Append(GString("A"));
    texts.Append(GString("B"));
  }
  int GetProfileSelection(int profileIndex) override { return mSelections[profileIndex]; }
  void GetProfileText(GString& out, int profileIndex) override {
    // Any negative selection reads "Custom", which neither list text matches, so the pane has to
    // show it as an extra entry.
    out = GString(mSelections[profileIndex] < 0 ? "Custom" : (mSelections[profileIndex] == 0 ? "A" : "B"));
  }
  void SetProfileSelection(int listIndex, int profileIndex) override {
    mSelections[profileIndex] = listIndex;
    // Recorded as list index first, then profile index: {1, 2} means text "B" for profile 2.
    mChosen.emplace_back(listIndex, profileIndex);
  }
  // Keeps the base behaviour and records the call. Tests that only want to set up a value call the
  // base version by its qualified name, which leaves the record untouched.
  void SetEngine(int engine) override {
    GovColorManagementCategoryModel::SetEngine(engine);
    mEngines.push_back(engine);
  }
  void SetRenderingIntent(int intent) override {
    GovColorManagementCategoryModel::SetRenderingIntent(intent);
    mIntents.push_back(intent);
  }

  int mSelections[8];
  std::vector<std::pair<int, int>> mChosen;
  std::vector<int> mEngines;
  std::vector<int> mIntents;
};

// Hands out its two own categories and records the two callbacks by name, so that a test can check
// which one ran and in what order. It starts with separate settings.
class TestSettings : public GovColorManagementSettingsModel {
 public:
  TestSettings() : GovColorManagementSettingsModel(false) {}
  GovColorManagementCategoryModel* GetOtherObjectsCategory() override { return &mOther; }
  GovColorManagementCategoryModel* GetImagesCategory() override { return &mImages; }
  void OnSeparateSettingsChosen() override { mCalls.push_back("separate"); }
  void OnSameSettingsChosen() override { mCalls.push_back("same"); }

  TestCategory mOther;
  TestCategory mImages;
  std::vector<std::string> mCalls;
};

// A catalogue that offers System CMM and Little CMS, not Adobe CMM.
class TestCatalog : public BCMProfileCatalog {
 public:
  // Engine 2 is left out, so the popup must list engines 1 and 3 first and add 2 at the end as
  // unavailable.
  void GetAvailableCMMs(GTable<int>& ids) override {
    ids.Append(1);
    ids.Append(3);
  }
  void CollectProfiles(int, GTable<BCMProfileInfo>& list) override { list.RemoveAll(); }
  void GetDeviceLinks(int, GTable<BCMProfileInfo>& list) override { list.RemoveAll(); }
  void SelectCMM(int, int) override {}
};

class ColourPanesTest : public NimUITestFixture {
 protected:
  // The services come before any pane: building one registers and reads texts and fills the engine
  // popup from the catalogue, and setting a help text needs the help handler.
  void SetUp() override {
    NimUITestFixture::SetUp();
    // The panes register their texts with the localisation service that a program starts.
    GLocalization::Init();
    GauCreateHelpHandler();
    BCMProfileCatalog::Set(new TestCatalog());
    mWindow = new NimUIWindow(0, FourCharCode("cmpn"));
    mWindow->SetContentSize(700, 700);
    mWindow->Show();
    mWindow->Select();
  }
  void TearDown() override {
    // The fixture is torn down while the services still exist; they then go in the reverse order
    // of their setup.
    NimUITestFixture::TearDown();
    BCMProfileCatalog::Set(nullptr);
    GauDeleteHelpHandler();
    GLocalization::Shutdown();
  }
  GovColorManagementCategoryPane* Category(GovColorManagementCategoryModel* model) {
    return new GovColorManagementCategoryPane(mWindow->GetRootPane(), model, true);
  }
  // Goes through the test implementation behind the pane, so the control reports the press as it
  // would for a user. A pane with another implementation would make the cast null.
  static void Click(NimUIPane* pane) { dynamic_cast<NimUITestPaneImp*>(pane->GetImp())->LeftPressed(0); }
  // The index counts every item of the popup, separators included.
  static void Choose(NimUIPanePopup* popup, int32_t index) {
    dynamic_cast<NimUITestPopupImp*>(popup->GetImp())->UserChoose(index);
  }

  NimUIWindow* mWindow = nullptr;
};

TEST_F(ColourPanesTest, AProfileOutsideTheListShowsFirstAndStaysUntilTheUserPicksAListedOne) {
  TestCategory model;
  model.mSelections[2] = -1;
  GovColorManagementCategoryPane* pane = Category(&model);
  NimUIPanePopup* popup = pane->GetProfilePopup(2);
  // Index 2 is the source profile of the RGB row. The profile outside the list comes first, then a
  // separator, then the two listed texts.
  EXPECT_EQ((Items{u"Custom", u"", u"A", u"B"}), popup->GetItems());
  EXPECT_EQ(0, popup->GetSelectedIndex());
  EXPECT_EQ((Items{u"A", u"B"}), pane->GetProfilePopup(3)->GetItems());

  // Refreshing keeps the profile the list lacks; nothing goes to the model.
  pane->Refresh();
  EXPECT_EQ(0, popup->GetSelectedIndex());
  EXPECT_TRUE(model.mChosen.empty());

  BroadcastRecorder recorder({pane});
  // Item 3 less the two extra entries is list index 1, so the model gets {1, 2}. With a listed
  // profile chosen, the extra entries go and "B" moves from item 3 to item 1.
  Choose(popup, 3);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}}), model.mChosen);
  EXPECT_EQ((Items{u"A", u"B"}), popup->GetItems());
  EXPECT_EQ(1, popup->GetSelectedIndex());
  EXPECT_EQ(1, recorder.Count(FourCharCode("pvlu")));
}

TEST_F(ColourPanesTest, TheEnginePopupNamesMissingModulesAndMapsTheModelBothWays) {
  TestCategory model;
  // With an explicit enabled state the popups are built without default entries, so engine entries
  // start at 0.
  model.SetEnabledState(1);
  GovColorManagementCategoryPane* pane = Category(&model);
  NimUIPanePopup* engine = pane->GetEnginePopup();
  EXPECT_EQ((Items{u"System CMM", u"Little CMS", u"Adobe CMM (unavailable)"}), engine->GetItems());
  // Built-in conversion only shows the first entry.
  EXPECT_EQ(0, engine->GetSelectedIndex());

  const struct {
    int engine;
    int32_t entry;
  } cases[] = {{1, 0}, {3, 1}, {2, 2}, {0, 0}, {7, 0}};
  // The entry order is not the engine order: 3 sits at entry 1 and 2 at entry 2. The values 0 and
  // 7 match no module and fall back to entry 0.
  for (const auto& c : cases) {
    model.GovColorManagementCategoryModel::SetEngine(c.engine);
    pane->Refresh();
    EXPECT_EQ(c.entry, engine->GetSelectedIndex()) << "engine " << c.engine;
  }
  // The module this machine lacks can still be chosen.
  model.GovColorManagementCategoryModel::SetEngine(1);
  pane->Refresh();
  // Drops whatever was recorded so far, leaving only the choice made next.
  model.mEngines.clear();
  Choose(engine, 2);
  EXPECT_EQ(std::vector<int>{2}, model.mEngines);

  // Without a default entry, the default engine becomes System CMM.
  model.GovColorManagementCategoryModel::SetEngine(-1);
  // The refresh writes to the model here: -1 has no entry to show, so the engine itself becomes 1.
  pane->Refresh();
  EXPECT_EQ(1, model.GetEngine());
  EXPECT_EQ(0, engine->GetSelectedIndex());
}

TEST_F(ColourPanesTest, ADefaultStateAddsDefaultEntriesToTheIntentAndEnginePopups) {
  TestCategory model;
  // These values are set through the base class so that the empty records checked below can only
  // be filled by the pane.
  model.GovColorManagementCategoryModel::SetEngine(-1);
  model.GovColorManagementCategoryModel::SetRenderingIntent(-2);
  GovColorManagementCategoryPane* pane = Category(&model);
  EXPECT_EQ((Items{u"(Default)", u"", u"System CMM", u"Little CMS", u"Adobe CMM (unavailable)"}),
            pane->GetEnginePopup()->GetItems());
  EXPECT_EQ((Items{u"(Default)", u"", u"Object defined", u"Relative colorimetric", u"Absolute colorimetric",
                   u"Saturation", u"Perceptual"}),
            pane->GetIntentPopup()->GetItems());
  EXPECT_EQ(0, pane->GetEnginePopup()->GetSelectedIndex());
  EXPECT_EQ(0, pane->GetIntentPopup()->GetSelectedIndex());
  EXPECT_TRUE(model.mEngines.empty()) << "the default stays the model's";
  EXPECT_TRUE(model.mIntents.empty());

  // The default entry and its separator shift the real ones by two. Intent item 6 is real entry 4,
  // perceptual, model value 1; engine item 3 is real entry 1, Little CMS, value 3. Item 0 gives
  // the defaults back, -2 for the intent and -1 for the engine.
  Choose(pane->GetIntentPopup(), 6);
  Choose(pane->GetEnginePopup(), 3);
  Choose(pane->GetIntentPopup(), 0);
  Choose(pane->GetEnginePopup(), 0);
  EXPECT_EQ((std::vector<int>{1, -2}), model.mIntents);
  EXPECT_EQ((std::vector<int>{3, -1}), model.mEngines);

  // Turning colour management on keeps the entries, and the selection follows them.
  Click(pane->GetEnableBox());
  // Intent 4 is real entry 2, and with the two default items still in the popup it has to select
  // item 4. Without the shift, item 2 would show "Object defined".
  model.GovColorManagementCategoryModel::SetRenderingIntent(4);
  pane->Refresh();
  EXPECT_EQ(u"Absolute colorimetric", pane->GetIntentPopup()->GetItems()[pane->GetIntentPopup()->GetSelectedIndex()]);
}

TEST_F(ColourPanesTest, TheIntentPopupMapsEveryModelValueBothWays) {
  TestCategory model;
  model.SetEnabledState(1);
  GovColorManagementCategoryPane* pane = Category(&model);
  NimUIPanePopup* intent = pane->GetIntentPopup();
  const struct {
    int intent;
    // Entries follow the order of the texts, not the model's numbers: relative is 3, absolute 4,
    // saturation 2 and perceptual 1. Unknown values such as -1 and 9 show entry 0.
    int32_t entry;
  } cases[] = {{0, 0}, {3, 1}, {4, 2}, {2, 3}, {1, 4}, {-1, 0}, {9, 0}};
  for (const auto& c : cases) {
    model.GovColorManagementCategoryModel::SetRenderingIntent(c.intent);
    pane->Refresh();
    EXPECT_EQ(c.entry, intent->GetSelectedIndex()) << "intent " << c.intent;
  }
  model.mIntents.clear();
  // Entry 0 is picked last because the loop above ended on it; this way each pick differs from the
  // selection before it.
  for (int32_t entry : {1, 2, 3, 4, 0}) Choose(intent, entry);
  EXPECT_EQ((std::vector<int>{3, 4, 2, 1, 0}), model.mIntents);

  // Without a default entry, the preference's intent becomes object defined.
  model.GovColorManagementCategoryModel::SetRenderingIntent(-2);
  // As with the engine, a value without an entry is replaced in the model by the refresh, here -2
  // by 0.
  pane->Refresh();
  EXPECT_EQ(0, model.GetRenderingIntent());
}

TEST_F(ColourPanesTest, TheCheckBoxesWriteThroughAndGovernWhatCanBeEdited) {
  TestCategory model;
  model.SetEnabledState(1);
  GovColorManagementCategoryPane* pane = Category(&model);
  EXPECT_FALSE(pane->GetOtherTargetBox()->IsChecked()) << "the model starts same-as-source";
  EXPECT_FALSE(pane->GetSourceOverrideBox()->IsChecked());
  // Profile 1 and row label (0, 1) belong to the gray row's target column, which has no use while
  // the target equals the source. The source popup beside it stays enabled.
  EXPECT_FALSE(pane->GetProfilePopup(1)->GetEnabledFlag());
  EXPECT_FALSE(pane->GetRowLabel(0, 1)->GetEnabledFlag());
  EXPECT_FALSE(pane->GetTargetOverrideBox()->GetEnabledFlag());
  EXPECT_TRUE(pane->GetProfilePopup(0)->GetEnabledFlag());

  BroadcastRecorder recorder({pane});
  Click(pane->GetOtherTargetBox());
  EXPECT_FALSE(model.IsSameAsSource());
  // Both columns are checked, since opening the target column must not disable the source one.
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(pane->GetProfilePopup(k)->GetEnabledFlag()) << k;
  EXPECT_TRUE(pane->GetTargetOverrideBox()->GetEnabledFlag());

  Click(pane->GetSourceOverrideBox());
  EXPECT_EQ(1, model.GetOverrideSource());
  // Clicked twice, so the box ends unchecked; the model stores that as 2, while the checked source
  // box gives 1.
  Click(pane->GetTargetOverrideBox());
  Click(pane->GetTargetOverrideBox());
  EXPECT_EQ(2, model.GetOverrideTarget());

  // Colour management off leaves only its own check box to use.
  Click(pane->GetEnableBox());
  EXPECT_EQ(2, model.GetEnabledState());
  std::vector<NimUIPane*> controls;
  pane->CollectSubPanes(controls);
  for (NimUIPane* control : controls) {
    // Hidden panes and plain containers are passed over, as only visible controls matter to the
    // user.
    if (control->GetVisibleFlag() && control->GetPaneKind() != FourCharCode("cont")) {
      EXPECT_EQ(control == pane->GetEnableBox(), control->GetEnabledFlag()) << control->GetPaneID();
    }
  }
  // One broadcast for each click so far: other target, source override, target override twice, and
  // enable.
  EXPECT_EQ(5, recorder.Count(FourCharCode("pvlu")));

  // Turning it back on moves the state from 2 to 1 and frees the controls again.
  Click(pane->GetEnableBox());
  EXPECT_EQ(1, model.GetEnabledState());
  EXPECT_TRUE(pane->GetIntentPopup()->GetEnabledFlag());
}

TEST_F(ColourPanesTest, TheHelpTextReachesEveryControlButTheEngine) {
  TestCategory model;
  GovColorManagementCategoryPane* pane = Category(&model);
  pane->SetHelpText(u"Help");
  GauHelpHandlerListener* help = GauGetHelpHandler();
  // A sample from each kind of control, with the last popup and the last row label among them, to
  // show that the loops over the arrays reach their ends.
  for (NimUIPane* control :
       std::vector<NimUIPane*>{pane->GetEnableBox(), pane->GetProfilePopup(7), pane->GetRowLabel(3, 1),
                               pane->GetIntentPopup(), pane->GetTargetOverrideBox(), pane->GetSourceLabel()}) {
    ASSERT_NE(nullptr, help->FindHelpText(control));
    EXPECT_EQ(u"Help", *help->FindHelpText(control));
  }
  EXPECT_EQ(nullptr, help->FindHelpText(pane->GetEnginePopup()));
  // An empty text must remove the entry itself, so the lookup gives null and not an empty string.
  pane->SetHelpText(u"");
  EXPECT_EQ(nullptr, help->FindHelpText(pane->GetEnableBox()));
}

TEST_F(ColourPanesTest, TheRadioButtonsRebuildTheTabsAndTellTheModel) {
  TestSettings settings;
  // Declared after the settings, so the pane is destroyed first and its model outlives it.
  GovColorManagementPane pane(mWindow->GetRootPane(), 0, &settings, true);
  // Set before the switch on purpose: the tab built by the click must pick the text up from the
  // pane.
  pane.SetHelpText(u"Colour");
  NimUIPaneTabs* tabs = pane.GetTabs();
  ASSERT_EQ(2, tabs->GetTabCount());
  EXPECT_TRUE(pane.GetSeparateButton()->IsSelected());
  EXPECT_EQ(&settings.mImages, pane.GetFirstCategoryPane()->GetModel());
  EXPECT_EQ(&settings.mOther, pane.GetOtherObjectsPane()->GetModel());

  BroadcastRecorder recorder({&pane});
  Click(pane.GetSameButton());
  EXPECT_TRUE(settings.IsSameForAllObjects());
  EXPECT_EQ(std::vector<std::string>{"same"}, settings.mCalls);
  ASSERT_EQ(1, tabs->GetTabCount());
  // The single tab edits the category for other objects, not the one for images.
  EXPECT_EQ(&settings.mOther, pane.GetFirstCategoryPane()->GetModel());
  EXPECT_EQ(nullptr, pane.GetOtherObjectsPane());
  EXPECT_EQ(u"Colour", *GauGetHelpHandler()->FindHelpText(pane.GetFirstCategoryPane()->GetEnableBox()));
  // The rebuild adds no broadcast of its own; the click counts once.
  EXPECT_EQ(1, recorder.Count(FourCharCode("pvlu")));

  // A change inside a category is passed on.
  Click(pane.GetFirstCategoryPane()->GetEnableBox());
  EXPECT_EQ(2, recorder.Count(FourCharCode("pvlu")));

  Click(pane.GetSeparateButton());
  EXPECT_EQ((std::vector<std::string>{"same", "separate"}), settings.mCalls);
  EXPECT_EQ(2, tabs->GetTabCount());
}

TEST_F(ColourPanesTest, AScheduledRefreshWaitsForTheRepeaterAndRunsOnce) {
  TestSettings settings;
  GovColorManagementPane pane(mWindow->GetRootPane(), 0, &settings, true);
  // The model is changed behind the pane's back, so only a refresh can bring the tabs into line.
  settings.GovColorManagementSettingsModel::SetSameForAllObjects(true);
  settings.mOther.mSelections[0] = 1;
  pane.ScheduleRefresh();
  pane.ScheduleRefresh();
  EXPECT_TRUE(pane.IsRefreshPending());
  // Two requests are waiting, yet the old two tabs stay until the repeater signal.
  EXPECT_EQ(2, pane.GetTabs()->GetTabCount());
  GSendRepeaterSignal();
  EXPECT_FALSE(pane.IsRefreshPending());
  ASSERT_EQ(1, pane.GetTabs()->GetTabCount());
  // The new selection shows too, so the tick refreshed the values as well as the number of tabs.
  EXPECT_EQ(1, pane.GetFirstCategoryPane()->GetProfilePopup(0)->GetSelectedIndex());
  EXPECT_TRUE(pane.GetSameButton()->IsSelected());
  // Nothing is pending, so a later tick leaves the panes as they are.
  GovColorManagementCategoryPane* shown = pane.GetFirstCategoryPane();
  settings.GovColorManagementSettingsModel::SetSameForAllObjects(false);
  // The updater is still subscribed and receives this tick, but its flag is clear. A rebuild would
  // have replaced the single tab by two.
  GSendRepeaterSignal();
  EXPECT_EQ(shown, pane.GetFirstCategoryPane());
}

// The settings model lives with the monitor's tools; the panes read the choice through it.
TEST(ColourSettingsModelTest, TheChoiceOfOneCategoryForAllObjectsIsKept) {
  TestSettings settings;
  EXPECT_FALSE(settings.IsSameForAllObjects());
  settings.SetSameForAllObjects(true);
  EXPECT_TRUE(settings.IsSameForAllObjects());
  EXPECT_TRUE(settings.GetOtherObjectsCategory()->IsSameAsSource());
}

}  // namespace
