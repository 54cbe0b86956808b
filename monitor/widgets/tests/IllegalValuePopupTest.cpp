/*
 * Tests a driver that shows a value outside the allowed list in a popup. While that illegal text
 * shows, it is item 0 and an empty separator is item 1, so a value's popup index is its own index
 * plus 2. Once an allowed value is selected, both extra items go and the two indexes agree. Each
 * test builds its driver on a fresh popup and plays the user through the popup's test
 * implementation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control/NimUIPanePopup.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUITestChoiceImps.h"
#include "monitor/widgets/GauIllegalValueSavePopup.h"
#include "monitor/widgets/tests/WidgetTestSupport.h"

using NimSys::FourCharCode;

namespace {
using Items = std::vector<std::u16string>;

class IllegalValuePopupTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    mPopup = new NimUIPanePopup(mRoot, 0);
  }
  NimUITestPopupImp* Control() const { return dynamic_cast<NimUITestPopupImp*>(mPopup->GetImp()); }
  NimUIPanePopup* mPopup = nullptr;
};

TEST_F(IllegalValuePopupTest, TheIllegalTextStaysFirstUntilTheUserPicksAnAllowedValue) {
  GauIllegalValueSavePopup driver(mPopup);
  // Before any call the popup holds one blank item, with no separator because there are no values
  // to set apart.
  EXPECT_EQ((Items{u" "}), mPopup->GetItems());
  driver.SetValues({u"A", u"B"});
  driver.SetIllegalText(u"X");
  EXPECT_EQ((Items{u"X", u"", u"A", u"B"}), mPopup->GetItems());
  EXPECT_EQ(0, mPopup->GetSelectedIndex());
  EXPECT_EQ(-1, driver.GetSelectedValue());

  BroadcastRecorder recorder({&driver});
  // The empty item is a separator: choosing it is refused and the illegal item stays.
  Control()->UserChoose(1);
  EXPECT_EQ((Items{u"X", u"", u"A", u"B"}), mPopup->GetItems());
  EXPECT_EQ(-1, driver.GetSelectedValue());
  // Popup item 3 is value 3 - 2 = 1, "B". Removing the two leading items moves the selection to
  // popup index 1.
  Control()->UserChoose(3);
  EXPECT_EQ((Items{u"A", u"B"}), mPopup->GetItems());
  EXPECT_EQ(1, mPopup->GetSelectedIndex());
  EXPECT_EQ(1, driver.GetSelectedValue());
  // The recorder also heard the refused separator, so the single message shows that only the
  // allowed pick was sent.
  EXPECT_EQ((std::vector<uint32_t>{FourCharCode("pvlu")}), recorder.Messages());
  // The illegal text no longer shows, so a new one changes nothing in the popup.
  driver.SetIllegalText(u"Y");
  EXPECT_EQ((Items{u"A", u"B"}), mPopup->GetItems());
  driver.AddValue(u"C");
  EXPECT_EQ((Items{u"A", u"B", u"C"}), mPopup->GetItems());
  EXPECT_EQ(1, driver.GetSelectedValue());
}

TEST_F(IllegalValuePopupTest, SelectShowsTheValuesAloneOrBringsTheIllegalTextBack) {
  GauIllegalValueSavePopup driver(mPopup);
  driver.SetValues({u"A", u"B"});
  driver.SetIllegalText(u"X");
  // Select takes the index of a value, not of a popup item: 1 means "B" although it stands at item
  // 3 at this moment.
  driver.Select(1);
  EXPECT_EQ((Items{u"A", u"B"}), mPopup->GetItems());
  EXPECT_EQ(1, mPopup->GetSelectedIndex());
  driver.Select(-1);
  EXPECT_EQ((Items{u"X", u"", u"A", u"B"}), mPopup->GetItems());
  EXPECT_EQ(0, mPopup->GetSelectedIndex());
  // An index beyond the values is no value: the illegal text shows rather than value 0.
  driver.Select(2);
  EXPECT_EQ((Items{u"X", u"", u"A", u"B"}), mPopup->GetItems());
  EXPECT_EQ(-1, driver.GetSelectedValue());
  // With no values left the separator goes too, and the illegal text stands alone.
  driver.ClearValues();
  EXPECT_EQ((Items{u"X"}), mPopup->GetItems());
  EXPECT_EQ(-1, driver.GetSelectedValue());
}
}  // namespace
