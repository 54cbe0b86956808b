/*
 * Checks the unit table and its lookups, the rules for storing settings and the link to the
 * quantity manager. Each test gets a fresh instance with a recorder on its broadcaster, acts
 * through the entry points or the quantity manager, and compares the results with what is
 * expected. The ids the recorder heard show how many broadcasts an action caused and in which
 * order. The tests read them right after the call, so they rely on broadcasts being delivered
 * before it returns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/unit/UnitManager.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/quantity/QuantityManager.h"

using NimSys::BuiltInDimension;

namespace {
// Records the setting ids of the 'ussc' broadcasts it hears.
class SettingRecorder : public NimSys::Listener {
 public:
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    // A parameter of another type gives null here and is passed over without being recorded.
    auto* id = dynamic_cast<NimSys::BroadcastSingleParameter<uint32_t>*>(parameter);
    if (message == UnitManagerImpl::kMessageSettingChanged && id != nullptr) ids.push_back(id->GetValue());
    return true;
  }
  std::vector<uint32_t> ids;
};

class UnitManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first: a recorder added to the old instance's broadcaster would hear nothing
    // from the new one.
    UnitManager::Reset();
    UnitManager::Get()->GetBroadcaster()->AddListener(&mRecorder);
  }
  // Runs before the fixture's members are destroyed, so the instance and its broadcaster go while
  // the recorder still exists.
  void TearDown() override { UnitManager::Reset(); }
  SettingRecorder mRecorder;
};

TEST_F(UnitManagerTest, SettingsNeedACodeAndAFlagAndStartWithPrecision3) {
  // 0 is a valid setting id; the code and the flag are what must not be 0.
  EXPECT_TRUE(UnitManager::SetUnitSetting(0, 1, 1));
  const UnitSetting* setting = UnitManager::Get()->FindSetting(0);
  ASSERT_NE(nullptr, setting);
  EXPECT_EQ(1, setting->unitCode);
  EXPECT_EQ(1, setting->flag);
  EXPECT_EQ(3, setting->precision);
  EXPECT_EQ(1.0, setting->scale);
  EXPECT_EQ((std::vector<uint32_t>{0}), mRecorder.ids);
  EXPECT_FALSE(UnitManager::SetUnitSetting(5, 0, 1));
  EXPECT_FALSE(UnitManager::SetUnitSetting(5, 3, 0));
  EXPECT_EQ(nullptr, UnitManager::Get()->FindSetting(5));
  // Still one broadcast: the two refused calls sent none and made no setting 5.
  EXPECT_EQ(1u, mRecorder.ids.size());
  UnitManager::SetUnitDetails(0, 4, 5, 1, 6);
  // The pointer taken before the call shows the new precision, because the setting is changed in
  // place in its map node.
  EXPECT_EQ(1, setting->precision);
  EXPECT_EQ(4, setting->firstValue);
  EXPECT_EQ(5, setting->secondValue);
  EXPECT_EQ(6, setting->thirdValue);
  EXPECT_EQ(1, setting->unitCode);
  // Details make a setting that does not exist yet.
  UnitManager::SetUnitDetails(9, 0, 0, 2, 0);
  EXPECT_EQ(0, UnitManager::Get()->FindSetting(9)->unitCode);
  // One 0 from SetUnitSetting, one 0 from the details of the same setting, and the 9 of the
  // setting that the details made.
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 9}), mRecorder.ids);
}

TEST_F(UnitManagerTest, TheTableHoldsTheExactFactors) {
  const UnitManagerImpl* units = UnitManager::Get();
  EXPECT_EQ(static_cast<size_t>(UnitManagerImpl::kUnitCount), units->GetUnits().size());
  struct Case {
    int32_t code;
    const char* name;
    double factor;
  };
  for (const Case& c :
       {Case{0, "", 1.0}, Case{1, "MM", 1.0}, Case{4, "INCH", 25.4}, Case{5, "PT", 25.4 / 72},
        Case{8, "PICAPOINT", 0.3513666666666667}, Case{12, "%", 0.01}, Case{13, "PPI", 1 / 25.4}, Case{15, "PPCM", 0.1},
        Case{19, "GB", 1073741824.0}, Case{20, "LPI", 1 / 25.4}, Case{23, "DPI", 1.0}, Case{24, "NONE", 1.0}}) {
    const UnitRecord* record = units->FindUnit(c.code);
    // Stops the test here, since the checks below dereference the record.
    ASSERT_NE(nullptr, record) << c.code;
    EXPECT_EQ(c.name, record->name);
    EXPECT_EQ(c.factor, record->factor) << c.code;
    // Exact comparison works because the constructor does this same division on the same double.
    EXPECT_EQ(1.0 / c.factor, record->reciprocal) << c.code;
    EXPECT_EQ(UnitManager::GetUnitDisplayName(c.name), record->displayName);
  }
  // Here the two sides are rounded along different paths, 72 / 25.4 against 1 / (25.4 / 72), so a
  // few last-place steps of difference are allowed.
  EXPECT_DOUBLE_EQ(72 / 25.4, units->FindUnit(5)->reciprocal);
  // The codes run from 0 to 24, so 25 is the first one past the table.
  EXPECT_EQ(nullptr, units->FindUnit(25));
  // Lower case finds the key "INCH" through the ASCII folding.
  EXPECT_EQ(4, units->FindUnitByName(u"inch"));
  EXPECT_EQ(-1, units->FindUnitByName(u""));
}

TEST_F(UnitManagerTest, DimensionsAreClassifiedInTheTablesOrder) {
  using namespace NimSys;
  struct Case {
    UnitDimension dimension;
    int32_t code;
  };
  // Lines per inch gives 20 although it is checked after degree, 22: the result is the entry's
  // code, not its position. A pixel by itself has no entry and gives 0.
  const Case cases[] = {{NeutralDimension(), 0},
                        {BuiltInDimension(kMillimetre), 1},
                        {BuiltInDimension(kPicaPoint), 8},
                        {BuiltInDimension(kPercent), 12},
                        {BuiltInDimension(kPixelsPerInch), 13},
                        {BuiltInDimension(kPixelsPerCentimetre), 15},
                        {BuiltInDimension(kGigabyte), 19},
                        {BuiltInDimension(kDegree), 22},
                        {BuiltInDimension(kLinesPerInch), 20},
                        {BuiltInDimension(kLinesPerMillimetre), 21},
                        {BuiltInDimension(kDotsPerInch), 23},
                        {BuiltInDimension(kPixel), 0},
                        // The match is exact: a resolution computed another way is none of them.
                        {UnitDimension(UnitDimension::kPixels, 1.0 / 0.0254), 0}};
  for (const Case& c : cases) EXPECT_EQ(c.code, UnitManager::ClassifyDimension(c.dimension)) << c.code;
}

TEST_F(UnitManagerTest, ABoundQuantitysChangeUpdatesItsSettingEvenWithoutAMatchingUnit) {
  NimSys::QuantityManager& quantities = NimSys::QuantityManager::Get();
  // Not bound yet: nothing happens.
  quantities.BroadcastUnitChanged("LENGTH");
  EXPECT_TRUE(mRecorder.ids.empty());

  // Setting 2 takes the values 7, 8 and 9. Binding sends nothing by itself; the next unit change
  // does.
  UnitManager::Get()->BindQuantity("LENGTH", QuantityBinding{2, 7, 8, 9});
  quantities.BroadcastUnitChanged("LENGTH");
  // One unit change gives two broadcasts, the first for the code and the flag, the second for the
  // details.
  EXPECT_EQ((std::vector<uint32_t>{2, 2}), mRecorder.ids);
  const UnitSetting* length = UnitManager::Get()->FindSetting(2);
  ASSERT_NE(nullptr, length);
  EXPECT_EQ(1, length->unitCode);
  EXPECT_EQ(1, length->flag);
  EXPECT_EQ(3, length->precision);
  EXPECT_EQ(7, length->firstValue);
  EXPECT_EQ(9, length->thirdValue);

  // A quantity the quantity manager does not know has the neutral dimension: code 0, stored.
  UnitManager::Get()->BindQuantity("VOLUME", QuantityBinding{3, 0, 0, 0});
  mRecorder.ids.clear();
  quantities.BroadcastUnitChanged("VOLUME");
  EXPECT_EQ((std::vector<uint32_t>{3, 3}), mRecorder.ids);
  EXPECT_EQ(0, UnitManager::Get()->FindSetting(3)->unitCode);
  // The quantity manager's answer for an unknown quantity is stored as it comes, replacing the
  // default of 3.
  EXPECT_EQ(-1, UnitManager::Get()->FindSetting(3)->precision);
  UnitManager::Get()->UnbindQuantity("VOLUME");
  quantities.BroadcastUnitChanged("VOLUME");
  // The count stays at the 2 from before the unbinding.
  EXPECT_EQ(2u, mRecorder.ids.size());
}
}  // namespace
