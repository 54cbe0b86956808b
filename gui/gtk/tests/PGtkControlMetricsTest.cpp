/*
 * Checks the text helpers and height formulas as plain tests that need no display, and the text
 * measuring on a real label, which needs the fixture's GTK set-up.
 */
#include <gtest/gtest.h>

#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/testing/PGtkTestFixture.h"

namespace {
using namespace PGtkControlMetrics;

TEST(PGtkControlTextTest, AmpersandsAreDoubledAndUndoneFromTheLeft) {
  struct Case {
    std::u16string text;
    std::u16string escaped;
  };
  const Case cases[] = {{u"", u""}, {u"Save & Close", u"Save && Close"}, {u"&&", u"&&&&"}, {u"a&b&c", u"a&&b&&c"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.escaped, EscapeAmpersands(c.text));
    EXPECT_EQ(c.text, UnescapeAmpersands(c.escaped));
  }
  // An odd run: the first two become one ampersand and the third, left without a partner, stays.
  EXPECT_EQ(u"&&", UnescapeAmpersands(u"&&&"));
  // The inserted text contains the searched one, so the replacing must go on behind it and not
  // scan it again.
  EXPECT_EQ(u"aaa", ReplaceAll(u"a", u"a", u"aaa"));
}

TEST(PGtkControlTextTest, ControlHeightsGrowFromTheTextHeight) {
  // Here the plain height is the text's plus 8, the scaled one the text's plus 10.
  EXPECT_EQ(21, ControlHeightForText(13));
  EXPECT_EQ(23, ControlHeightForTextScaled(13));
  EXPECT_EQ(22, ControlHeightForTextScaled(12));
}

class PGtkControlMetricsTest : public PGtkTestFixture {};

TEST_F(PGtkControlMetricsTest, AnEmptyTextIsNoHighAndAWrappedOneKeepsTheWidth) {
  GtkWidget* label = gtk_label_new("");
  // Takes over the new label's floating reference, so that the unref at the end frees it.
  g_object_ref_sink(label);
  EXPECT_EQ((NimUIRect{0, 0, 0, 120}), MeasureControlText(u"", label, 120));
  // A width of 0 sets no limit, so the text stays on one line.
  const NimUIRect line = MeasureControlText(u"one two three four five six", label, 0);
  EXPECT_GT(line.Width(), 60);
  EXPECT_NEAR(TextHeight(label), line.Height(), 3);
  const NimUIRect wrapped = MeasureControlText(u"one two three four five six", label, 60);
  EXPECT_EQ(60, wrapped.Width());
  EXPECT_GE(wrapped.Height(), 2 * line.Height());
  g_object_unref(label);
}
}  // namespace
