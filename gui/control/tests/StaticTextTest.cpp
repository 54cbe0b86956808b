/*
 * Checks how static text panes measure, wrap, take a font weight and are built from a description.
 * The expected sizes rest on a test platform side that counts 7 units per character and 20 per
 * line, so each number can be worked out by hand. The tests set values through the pane and read
 * them back through its platform object. Rectangles are written top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneContaining.h"

using NimSys::FourCharCode;

namespace {
class StaticTextTest : public ControlTest {
 protected:
  // Gives null when the pane's platform object is of another type, and callers use the result
  // unchecked, so pass only static text panes.
  static NimUITestStaticTextImp* TextImp(NimUIPane* pane) {
    return dynamic_cast<NimUITestStaticTextImp*>(pane->GetImp());
  }
};

TEST_F(StaticTextTest, ATextIsMadeOnOneLineWithItsTextAndAlignment) {
  auto* text = new NimUIPaneStaticText(mRoot, 0, u"Hello", 2);
  EXPECT_EQ(FourCharCode("text"), text->GetPaneKind());
  EXPECT_EQ(u"Hello", text->GetText());
  EXPECT_EQ(2, TextImp(text)->GetAlignment());
  EXPECT_FALSE(TextImp(text)->GetWordWrap());
  EXPECT_FALSE(text->HasHeightForWidth());
  int32_t w = 0;
  int32_t h = 0;
  text->GetMinimumSize(&w, &h);
  EXPECT_EQ(5 * 7, w);
  EXPECT_EQ(20, h);

  auto* empty = new NimUIPaneStaticText(mRoot, 0);
  EXPECT_EQ(u"", empty->GetText());
  EXPECT_EQ(0, TextImp(empty)->GetAlignment());
}

TEST_F(StaticTextTest, AMultiLineTextGetsTallerAsItGetsNarrower) {
  auto* holder = new NimUIPaneContaining(mRoot, NimUIRect{0, 0, 150, 140});
  auto* text = new NimUIPaneStaticText(holder, 0, u"aaaa bbbb cccc dddd", 0);
  text->SetWordWrap(true);
  EXPECT_TRUE(text->IsMultiLine());
  EXPECT_TRUE(TextImp(text)->GetWordWrap());
  auto* box = new NimUIBoxLayout(1, 0, 0);
  box->AddPane(text, 0, 0, 0);
  holder->SetLayout(box);
  EXPECT_TRUE(holder->HasHeightForWidth());
  // The text has 19 characters, so one line needs 133. At 140 it fits; at 70 ten characters fit,
  // giving two words a line and 40; at 35 each word takes its own line, giving 80.
  EXPECT_EQ(20, holder->HeightForWidth(140));
  EXPECT_EQ(40, holder->HeightForWidth(70));
  EXPECT_EQ(80, holder->HeightForWidth(35));

  holder->Layout();
  EXPECT_EQ((NimUIRect{0, 0, 20, 140}), text->GetFrame());
  // A new frame alone must lay the text out again; Layout is not called here. The minimum size
  // read below then follows the current width of 70.
  holder->SetFrame(NimUIRect{0, 0, 150, 70});
  EXPECT_EQ((NimUIRect{0, 0, 40, 70}), text->GetFrame());
  int32_t w = 0;
  int32_t h = 0;
  text->GetMinimumSize(&w, &h);
  EXPECT_EQ(70, w);
  EXPECT_EQ(40, h);
}

TEST_F(StaticTextTest, TheSameFontWeightTwiceRefreshesOnce) {
  auto* text = new NimUIPaneStaticText(mRoot, 0, u"Bold", 0);
  // Counted from here because building the pane may already have refreshed it.
  const int32_t before = TextImp(text)->GetInvalidateCount();
  text->SetFontWeight(1);
  text->SetFontWeight(1);
  EXPECT_EQ(1, text->GetFontWeight());
  EXPECT_EQ(1, TextImp(text)->GetFontWeight());
  EXPECT_EQ(1, TextImp(text)->GetFontWeightCount());
  EXPECT_EQ(before + 1, TextImp(text)->GetInvalidateCount());
  text->SetFontWeight(0);
  EXPECT_EQ(2, TextImp(text)->GetFontWeightCount());
}

TEST_F(StaticTextTest, ADescriptionGivesTheTextTruncationAndLines) {
  static const char kNarrow[] = "Narrow";
  static const char16_t kWide[] = u"Wide text";
  // Each entry is a pane id, a key and a value, with strings passed as pointers; the zero entry
  // ends the list. Entries for both panes share the list, and each Create must use only its own.
  const NimUIDescriptionEntry description[] = {{41, FourCharCode("tits"), reinterpret_cast<intptr_t>(kNarrow)},
                                               {41, FourCharCode("trnc"), 2},
                                               {41, FourCharCode("mlti"), 0},
                                               {42, FourCharCode("titu"), reinterpret_cast<intptr_t>(kWide)},
                                               {42, FourCharCode("mlti"), 1},
                                               {0, 0, 0}};
  NimUIPane* single = NimUIPaneStaticText::Create(mRoot, 41, description);
  EXPECT_EQ(u"Narrow", single->GetText());
  EXPECT_EQ(2, TextImp(single)->GetTruncation());
  EXPECT_FALSE(single->HasHeightForWidth());
  EXPECT_FALSE(TextImp(single)->GetWordWrap());

  NimUIPane* multi = NimUIPaneStaticText::Create(mRoot, 42, description);
  EXPECT_EQ(u"Wide text", multi->GetText());
  EXPECT_EQ(0, TextImp(multi)->GetTruncation());
  EXPECT_TRUE(multi->HasHeightForWidth());
  // "Wide text" needs 63; at 35 it breaks at the blank into two lines of 20.
  EXPECT_EQ(40, multi->HeightForWidth(35));
}

TEST(StaticTextLinesTest, WrappingBreaksBetweenWordsInsideLongWordsAndAtLineFeeds) {
  struct Case {
    const char16_t* text;
    int32_t width;
    int32_t lines;
  };
  // Nine characters fill exactly 63, so 62 forces a break. Twelve unbroken characters at five a
  // line give 5, 5 and 2. A final line feed opens an empty second line, and zero width still
  // counts one line for one character.
  const Case cases[] = {{u"aaaa bbbb", 63, 1},  {u"aaaa bbbb", 62, 2},    {u"aaaaaaaaaaaa", 35, 3},
                        {u"ab\ncd", 700, 2},    {u"ab\n", 700, 2},        {u"x", 0, 1},
                        {u"aaaa  bbbb", 70, 1}, {u"aa aaaaaaaaaa", 35, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, NimUITestStaticTextImp::CountLines(c.text, c.width)) << c.width;
  }
}
}  // namespace
