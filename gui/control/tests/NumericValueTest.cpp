/*
 * Drives numeric entry fields in a test window and checks how a checker turns numbers into shown
 * text and typed text back into numbers. A test attaches a checker to a fresh field, then either
 * calls the checker directly or types through the field's test imp and presses Return. Input that
 * is refused must leave the last accepted value and its text in place. The checks within a test
 * build on one another, so an expected result often depends on the step before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gui/control/NimUICheckDataUnitValue.h"
#include "gui/control/NimUICheckDataValue.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/testing/NimUITestTextImps.h"
#include "gui/unit/UnitManager.h"

namespace {
class NumericValueTest : public ControlTest {
 protected:
  // A field with a checker of the kind, given the focus so that the user can type into it.
  template <class Checker>
  Checker* MakeChecker() {
    mField = new NimUIPaneDataEntry(mRoot, 0);
    mField->SetFrame(NimUIRect{10, 10, 34, 150});
    auto checker = std::make_unique<Checker>(mField);
    // The raw pointer is taken before the move, because the unique_ptr is null once the field has
    // been given the checker.
    Checker* raw = checker.get();
    mField->SetChecker(std::move(checker));
    return raw;
  }
  std::u16string Shown() const { return mField->GetText(); }
  void TypeAndCommit(const std::u16string& text) {
    // The focus is taken here rather than in MakeChecker, so tests that only set values from code
    // run without it.
    EXPECT_TRUE(mField->TakeFocus());
    auto* imp = dynamic_cast<NimUITestDataEntryImp*>(mField->GetImp());
    // The selection from 0 to -1 covers the whole text, so typing replaces what the last commit
    // left. Without it "+7.126" would be joined to the "2.5" already there.
    imp->SetSelection(0, -1);
    imp->Type(text);
    NimUIKeyRecord enter;
    enter.keyCode = kNimUIKeyReturn;
    mField->HandleKey(enter);
  }

  // Set by MakeChecker, which has to run before Shown or TypeAndCommit, as both dereference it.
  NimUIPaneDataEntry* mField = nullptr;
};

TEST_F(NumericValueTest, ValuesOutsideTheLimitsAreRefusedAndIntegerStepsTruncate) {
  auto* checker = MakeChecker<NimUICheckDataValue>();
  checker->SetMinimum(0);
  checker->SetMaximum(100);
  EXPECT_TRUE(checker->SetRealValue(100));
  EXPECT_EQ(u"100", Shown());
  EXPECT_FALSE(checker->SetRealValue(100.5));
  EXPECT_EQ(100, checker->GetValue());
  EXPECT_EQ(u"100", Shown());
  // The text is rounded to two decimals under the format a new checker starts with.
  EXPECT_TRUE(checker->SetRealValue(12.345));
  EXPECT_EQ(u"12.35", Shown());
  checker->SetFormat(3, NimUICheckDataValue::kKeepTrailingZeros, NimUICheckDataValue::kKindReal);
  EXPECT_TRUE(checker->SetRealValue(0.5));
  EXPECT_EQ(u"0.500", Shown());
  EXPECT_FALSE(checker->SetRealValue(-0.5));

  // An integer checker at 1 with a step of 2.5: down gives -1.5, truncated towards zero.
  checker->SetFormat(0, 0, NimUICheckDataValue::kKindInteger);
  // The minimum drops from 0 to -5 to give the steps below room to go negative.
  checker->SetMinimum(-5);
  checker->SetStep(2.5);
  EXPECT_TRUE(checker->SetIntegerValue(1));
  EXPECT_TRUE(checker->StepDown());
  EXPECT_EQ(-1, checker->GetValue());
  EXPECT_EQ(u"-1", Shown());
  // -1 - 2.5 = -3.5, which truncates to -3. Rounding downwards would give -4.
  EXPECT_TRUE(checker->StepDown());
  EXPECT_EQ(-3, checker->GetValue());
  // -5.5 is truncated to -5 before the limits are tested; -7.5 then leaves them.
  EXPECT_TRUE(checker->StepDown());
  EXPECT_EQ(-5, checker->GetValue());
  EXPECT_FALSE(checker->StepDown());
  EXPECT_EQ(-5, checker->GetValue());
  // -5 + 2.5 = -2.5, truncated towards zero to -2, so a step up does not simply undo the last step
  // down.
  EXPECT_TRUE(checker->StepUp());
  EXPECT_EQ(u"-2", Shown());
  EXPECT_TRUE(checker->SetIntegerValue(100));
  // 100 + 2.5 truncates to 102, which is above the maximum, so the step is refused and not cut to
  // fit.
  EXPECT_FALSE(checker->StepUp());
  EXPECT_EQ(100, checker->GetValue());
  int32_t decimals = -1;
  int32_t options = -1;
  int32_t kind = -1;
  checker->GetFormat(&decimals, &options, &kind);
  EXPECT_EQ(0, decimals);
  EXPECT_EQ(NimUICheckDataValue::kKindInteger, kind);
}

TEST_F(NumericValueTest, ATypedNumberWithinTheLimitsIsCommittedInTheFormat) {
  auto* checker = MakeChecker<NimUICheckDataValue>();
  checker->SetMinimum(-10);
  checker->SetMaximum(10);
  checker->SetRealValue(1);
  struct Case {
    const char16_t* typed;
    const char16_t* shown;
    double value;
  };
  // The rows run in order on one field, so a refused row expects what the last accepted row left:
  // "11", "1e1", "abc" and "--3" all still show -10. An exponent is refused even though 1e1 would
  // be 10 and within the limits. The row "+7.126" shows that the value keeps its third decimal
  // while the text is rounded.
  const Case cases[] = {
      {u" 2,5 ", u"2.5", 2.5}, {u"+7.126", u"7.13", 7.126}, {u"-10", u"-10", -10}, {u"11", u"-10", -10},
      {u"1e1", u"-10", -10},   {u"abc", u"-10", -10},       {u"--3", u"-10", -10}, {u"3.", u"3", 3},
      {u"inf", u"3", 3}};
  for (const Case& c : cases) {
    TypeAndCommit(c.typed);
    // The failure label copies three characters, so a typed text needs at least two besides its
    // terminator.
    EXPECT_EQ(std::u16string(c.shown), Shown()) << std::string(c.typed, c.typed + 3);
    EXPECT_EQ(c.value, checker->GetValue());
  }
  // An integer checker takes whole numbers only.
  checker->SetFormat(2, 0, NimUICheckDataValue::kKindInteger);
  // A typed fraction is refused, not truncated as a step would be. "4.0" passes because its value
  // is whole, and it shows without decimals although the format asks for two.
  TypeAndCommit(u"4.5");
  EXPECT_EQ(u"3", Shown());
  TypeAndCommit(u"4.0");
  EXPECT_EQ(u"4", Shown());
  EXPECT_EQ(4, checker->GetValue());
}

TEST_F(NumericValueTest, TextBuffersGrowInBlocksOf256) {
  auto* checker = MakeChecker<NimUICheckDataValue>();
  struct Case {
    int32_t length;
    int32_t capacity;
  };
  // The capacity is the length plus 256, rounded down to a block; buffers never shrink.
  for (const Case& c : {Case{0, 256}, Case{255, 256}, Case{256, 512}, Case{511, 512}, Case{300, 512}, Case{512, 768}}) {
    // 255 + 256 = 511 rounds down to 256, while 256 + 256 = 512 stays 512, so a length that fills
    // a block already moves on to the next. The 300 after 511 stays within the 512 already
    // reserved.
    checker->ReserveText(c.length);
    EXPECT_EQ(c.capacity, checker->GetCapacity()) << c.length;
    // The shared capacity belongs to the class and not to this checker, so it can be tested only
    // for being large enough.
    EXPECT_GE(NimUICheckDataEntry::GetSharedCapacity(), c.capacity) << c.length;
  }
}

TEST_F(NumericValueTest, AUnitValueIsShownInTheUnitOfItsSetting) {
  // The unit settings are shared state. They are reset before and after, so that this test neither
  // inherits settings nor leaves its own behind.
  UnitManager::Reset();
  auto* checker = MakeChecker<NimUICheckDataUnitValue>();
  EXPECT_EQ(NimSys::FourCharCode("uval"), checker->GetKind());
  // An empty text has nothing to show in the new unit.
  EXPECT_FALSE(checker->SetUnit(1, 2));
  checker->SetMinimum(0);
  checker->SetMaximum(1000);
  EXPECT_TRUE(checker->SetRealValue(25.4));
  EXPECT_EQ(u"25.4 MM", Shown());
  // Changing the unit rewrites the text but not the value, which stays in millimetres: 25.4 / 25.4
  // = 1 inch.
  EXPECT_TRUE(checker->SetUnit(4, 3));
  EXPECT_EQ(u"1 INCH", Shown());
  EXPECT_DOUBLE_EQ(25.4, checker->GetValue());
  // A typed unit of the same family is converted; one of another family is refused.
  TypeAndCommit(u"2 cm");
  // 2 cm is stored as 20 mm, and 20 / 25.4 = 0.7874 is shown as 0.787.
  EXPECT_EQ(u"0.787 INCH", Shown());
  EXPECT_DOUBLE_EQ(20, checker->GetValue());
  TypeAndCommit(u"2 KB");
  EXPECT_EQ(u"0.787 INCH", Shown());
  // A number typed without a unit is read in the unit on show: 0.5 * 25.4 = 12.7 mm.
  TypeAndCommit(u"0.5");
  EXPECT_EQ(u"0.5 INCH", Shown());
  EXPECT_DOUBLE_EQ(12.7, checker->GetValue());
  // Beyond the maximum of 1000 mm.
  TypeAndCommit(u"40 inch");
  // 40 inches are 1016 mm. The limits are compared after conversion, so 40 is refused although the
  // bare number is far below 1000.
  EXPECT_EQ(u"0.5 INCH", Shown());
  UnitManager::Reset();
}
}  // namespace
