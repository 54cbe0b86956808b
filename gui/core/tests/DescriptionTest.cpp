/*
 * Checks description lookups, id tables, string keys and the installation of the back-end
 * factories. The description tests build small static arrays and compare the returned addresses
 * with array positions, so adding or moving an entry shifts the expected indexes. The factory test
 * changes process-wide state and therefore uninstalls the back end both before and after its own
 * checks.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/core/NimUIDescription.h"
#include "gui/core/NimUIImpFactory.h"
#include "gui/drawing/NimUIDrawingImpFactory.h"
#include "gui/menu/NimUIMenuImpFactory.h"
#include "gui/testing/NimUITestBackEnd.h"
#include "gui/theme/NimUIThemeImpFactory.h"
#include "gui/text/NimUIStrings.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;
using namespace NimUIDescription;

namespace {
TEST(DescriptionTest, LookupsSeeTheTopLevelAndNamedListsOnly) {
  // By index: 1 opens a list that ends at 7, and 3 opens one inside it that ends at 5. Entry 8
  // opens an empty list that ends at 9. The second 'left' at 11 shows that the first match wins,
  // since 10 is expected and not 99.
  static const NimUIDescriptionEntry description[] = {{0, FourCharCode("left"), 10},
                                                      {0, FourCharCode("pani"), 0},
                                                      {7, FourCharCode("clsf"), 0},
                                                      {7, FourCharCode("coni"), 0},
                                                      {7, FourCharCode("inne"), 3},
                                                      {0, 0, 0},
                                                      {7, FourCharCode("deep"), 4},
                                                      {0, 0, 0},
                                                      {0, FourCharCode("meni"), 0},
                                                      {0, 0, 0},
                                                      {0, FourCharCode("righ"), 20},
                                                      {0, FourCharCode("left"), 99},
                                                      {0, 0, 0}};
  intptr_t value = 0;
  EXPECT_TRUE(FindProperty(0, FourCharCode("left"), &value, description));
  EXPECT_EQ(10, value);
  EXPECT_TRUE(FindProperty(0, FourCharCode("righ"), &value, description));
  EXPECT_EQ(20, value);
  // 'deep' exists, but inside the list opened at index 1, which a top-level search steps over.
  EXPECT_FALSE(FindProperty(7, FourCharCode("deep"), &value, description));
  EXPECT_FALSE(FindProperty(0, FourCharCode("pani"), &value, description));
  ASSERT_TRUE(FindProperty(0, FourCharCode("pane"), &value, description));
  const auto* panes = reinterpret_cast<const NimUIDescriptionEntry*>(value);
  EXPECT_EQ(&description[2], panes);
  // Starting from the list's first entry makes its level the top level. 'deep' at 6 is now reached
  // by stepping over 3 to 5, while 'inne' at 4 stays hidden in the inner list. A null value
  // pointer asks only whether the entry exists.
  EXPECT_TRUE(FindProperty(7, FourCharCode("deep"), nullptr, panes));
  EXPECT_FALSE(FindProperty(7, FourCharCode("inne"), nullptr, panes));
  // An empty list is found: the lookup yields its terminator.
  ASSERT_TRUE(FindProperty(0, FourCharCode("menu"), &value, description));
  EXPECT_TRUE(IsEndEntry(reinterpret_cast<const NimUIDescriptionEntry*>(value)));
  EXPECT_EQ(&description[10], NextEntry(&description[8]));
  // From 1 the depth rises to 2 at index 3, falls to 1 at 5 and to 0 at 7, so the next entry is 8.
  EXPECT_EQ(&description[8], NextEntry(&description[1]));

  static const NimUIDescriptionEntry empty[] = {{0, 0, 0}};
  EXPECT_FALSE(FindProperty(0, FourCharCode("left"), &value, empty));
  EXPECT_FALSE(FindProperty(0, FourCharCode("left"), &value, nullptr));
}

TEST(DescriptionTest, ValuesCarryWholePointers) {
  static const char16_t kText[] = u"Title";
  // Needs more than 32 bits, so a value cut to 32 bits on the way would fail the comparison below.
  const intptr_t high = static_cast<intptr_t>(INT64_C(0x7FFF12345678));
  const NimUIDescriptionEntry description[] = {{3, FourCharCode("titu"), reinterpret_cast<intptr_t>(kText)},
                                               {3, FourCharCode("call"), high},
                                               {3, FourCharCode("neg "), -7},
                                               {0, 0, 0}};
  intptr_t value = 0;
  ASSERT_TRUE(FindProperty(3, FourCharCode("titu"), &value, description));
  EXPECT_EQ(kText, reinterpret_cast<const char16_t*>(value));
  ASSERT_TRUE(FindProperty(3, FourCharCode("call"), &value, description));
  EXPECT_EQ(high, value);
  int32_t integer = 0;
  // The sign must survive the narrowing from pointer size to 32 bits.
  ASSERT_TRUE(FindIntegerProperty(3, FourCharCode("neg "), &integer, description));
  EXPECT_EQ(-7, integer);
}

TEST(DescriptionTest, IdTablesAndStringKeys) {
  static const NimUIIdName table[] = {{1, "OK"}, {2, "CANCEL"}, {0, nullptr}};
  EXPECT_STREQ("CANCEL", FindIdName(2, table));
  // The terminator has id 0 too, yet it is never handed out as a match.
  EXPECT_EQ(nullptr, FindIdName(0, table));
  EXPECT_EQ(nullptr, FindIdName(3, table));
  EXPECT_EQ(nullptr, FindIdName(1, nullptr));
  // The second code comes first in the key, before the first code and the name.
  EXPECT_EQ("main/wind/OK", BuildStringKey(FourCharCode("wind"), FourCharCode("main"), "OK"));
  const std::string longName(600, 'x');
  // The prefix "main/wind/" takes 10 characters, so 600 more give 610: a long name is not cut.
  EXPECT_EQ(610u, BuildStringKey(FourCharCode("wind"), FourCharCode("main"), longName).size());
  // A missing text comes back as its key; an id missing from the table names "UNTITLED".
  EXPECT_EQ(u"main/wind/NO-SUCH-TEXT", GetLocalizedString(FourCharCode("wind"), FourCharCode("main"), "NO-SUCH-TEXT"));
  EXPECT_EQ(u"main/wind/UNTITLED", GetLocalizedStringByID(FourCharCode("wind"), FourCharCode("main"), 9, table));
}
TEST(FactoryTest, GetAnswersTheInstalledBackEndAndFailsClearlyWithoutOne) {
  // Another test may have left a back end installed, and the checks below need none.
  NimUITestBackEnd::Uninstall();
  EXPECT_FALSE(NimUIImpFactory::IsInstalled());
  EXPECT_THROW(NimUIImpFactory::Get(), std::logic_error);
  EXPECT_THROW(NimUIMenuImpFactory::Get(), std::logic_error);
  EXPECT_THROW(NimUIThemeImpFactory::Get(), std::logic_error);
  EXPECT_THROW(NimUIDrawingImpFactory::Get(), std::logic_error);
  NimUITestBackEnd::Install();
  EXPECT_NE(nullptr, NimUIImpFactory::Get());
  // Two calls must answer the same object, not a new factory each time.
  EXPECT_EQ(NimUIMenuImpFactory::Get(), NimUIMenuImpFactory::Get());
  EXPECT_NE(nullptr, NimUIThemeImpFactory::Get());
  EXPECT_NE(nullptr, NimUIDrawingImpFactory::Get());
  NimUITestBackEnd::Uninstall();
}
}  // namespace
