/*
 * Checks how localisable messages render, copy, compare and reset, and how the exception builds
 * its text from the same placeholders. The suite registers a small string table once, so each
 * expected string follows from a known pattern. Tests fill a message, turn it into text or into a
 * '|'-separated description, and compare that. Unusable arguments show up in the log transport the
 * fixture holds, which several tests read to check what was reported and how often.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/path/GPathName.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCDataStringIntArg.h"
#include "common/message/GQXCDataStringNestedArg.h"
#include "common/message/GQXCDataStringTextArg.h"
#include "common/message/GQXCException.h"
#include "testing/QXCTestSupport.h"

using qxctest::Describe;
using qxctest::Text;

namespace {
// The pattern beside each id repeats its entry in the table registered below. Expected results
// rest on that entry, so change both together.
enum : int {
  kTwoNumbered = 49990001,   // "%1 and %2"
  kSecondThenNext = 49990002,  // "%2 %s"
  kTwoSequential = 49990003,  // "%s-%s"
  kOnlyFirst = 49990004,      // "[%1]"
  kSecondOnly = 49990005,     // "%1 %2"
  kOddPercents = 49990006,    // "%0 %x %% %1"
  kLocated = 49990007,        // "failed at %1 (%s)"
  kThree = 49990008,          // "%1/%2/%3"
};

class DataStringTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    qxctest::UseEnglishTexts();
    // Static, so the array outlives this function even if the registration keeps the pointer.
    static const GBuiltInString texts[] = {
        {kTwoNumbered, "%1 and %2"}, {kSecondThenNext, "%2 %s"}, {kTwoSequential, "%s-%s"},
        {kOnlyFirst, "[%1]"},        {kSecondOnly, "%1 %2"},      {kOddPercents, "%0 %x %% %1"},
        {kLocated, "failed at %1 (%s)"}, {kThree, "%1/%2/%3"},
    };
    GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", texts, sizeof texts / sizeof texts[0], false);
  }

  // GoogleTest constructs a new fixture for each test, so the transport is set up anew and torn
  // down with it.
  qxctest::ScopedTransport mLogger;
};

GQXCDataString Message(int id, std::initializer_list<const char*> texts) {
  GQXCDataString m(id);
  for (const char* t : texts) m.AddString(GString(t));
  return m;
}

TEST_F(DataStringTest, RendersPlaceholdersByNumberAndInTurn) {
  struct Case {
    int id;
    std::vector<const char*> args;
    std::string expected;
  } cases[] = {
      {kTwoNumbered, {"A", "B"}, "A and B"},
      {kSecondThenNext, {"A", "B"}, "B A"},  // "%2" does not advance the counter of "%s"
      {kTwoSequential, {"A", "B"}, "A-B"},
      {kOnlyFirst, {}, "[%1]"},              // no arguments: the text as it stands
      {kSecondOnly, {"A"}, "A %2"},          // a placeholder without argument stays
      {kOddPercents, {"A"}, "%0 %x %% A"},
      {kTwoNumbered, {"%2", "B"}, "%2 and B"},  // inserted text is not searched again
      {kTwoNumbered, {"", "B"}, " and B"},
  };
  for (const Case& c : cases) {
    GQXCDataString m(c.id);
    for (const char* a : c.args) m.AddString(GString(a));
    EXPECT_EQ(c.expected, Text(m)) << c.id;
  }
  // Placeholders left without an argument, as in "A %2", are normal output and cause no report.
  EXPECT_TRUE(mLogger->Messages().empty());
}

TEST_F(DataStringTest, IllegalValueMessageReadsInEnglish) {
  GQXCDataString m(40700018);
  m.AddString(GString("GQXCDataBasic::GetFolderPath"));
  m.AddString(GString("inFolder"));
  // Added third but printed first: the text picks its arguments by number, so callers keep the
  // order location, parameter name, value.
  m.AddInt32(15);
  std::string text = Text(m);
  const std::string begin =
      "Internal error: Illegal value 15 encountered in component GQXCDataBasic::GetFolderPath (enum inFolder).";
  // Only the opening sentence and one later phrase are compared, which leaves the wording between
  // them free to change.
  EXPECT_EQ(begin, text.substr(0, begin.size()));
  EXPECT_NE(std::string::npos, text.find("Corvane Support"));
}

TEST_F(DataStringTest, RendersEveryKind) {
  GQXCDataString nested(kTwoNumbered);
  nested.AddInt32(1);
  nested.AddString(GString("x"));

  GQXCDataString m(kThree);
  m.AddStringID(40720625);  // "Success"
  // The path brings its own leading '/', which after the pattern's '/' gives the double slash in
  // the expected text.
  m.AddPathName(GPathName("/hot/in/a b.pdf"));
  m.AddDataString(nested);
  EXPECT_EQ("Success//hot/in/a b.pdf/1 and x", Text(m));

  GQXCDataString numbers(kThree);
  numbers.AddInt32(-5);
  numbers.AddStringID(49999999);  // no table knows it: the empty text
  numbers.AddInt32(2147483647);
  EXPECT_EQ("-5//2147483647", Text(numbers));

  // A non-ASCII text goes through unchanged.
  GQXCDataString umlaut(kOnlyFirst);
  // The literal is split before "e" because a hex escape takes in every hex digit that follows,
  // and "\x9Fe" would be read as one escape.
  umlaut.AddString(GString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e"));
  EXPECT_EQ("[Gr\xC3\xBC\xC3\x9F" "e]", Text(umlaut));
}

TEST_F(DataStringTest, UnusableHolderIsReportedAndLaterArgumentsMoveUp) {
  GQXCDataString m(kThree);
  m.AddString(GString("A"));
  m.AppendArgument(GQXCDataString::kString, nullptr);                                   // absent
  m.AppendArgument(GQXCDataString::kPathName, new GQXCDataStringTextArg(GString("t")));  // wrong class
  m.AppendArgument(9, new GQXCDataStringIntArg(3));                                      // unknown kind
  m.AddString(GString("B"));
  // Five arguments went in and three are dropped before numbering, so B becomes the second usable
  // one and fills %2, while nothing is left for %3.
  EXPECT_EQ("A/B/%3", Text(m));
  std::vector<std::string> logged;
  for (const GQXCDataString& r : mLogger->Messages()) logged.push_back(Describe(r));
  // The first two entries give the message id, the zero-based position in the original list and
  // the kind. Skipped arguments still count there: the path holder is at 2. An unknown kind is
  // reported as an illegal value instead, here 9.
  EXPECT_EQ((std::vector<std::string>{"40700019|" + std::to_string(kThree) + "|1|2",
                                      "40700019|" + std::to_string(kThree) + "|2|3",
                                      "40700018|GQXCDataString::GetReadableString|thePair.first|9"}),
            logged);
}

TEST_F(DataStringTest, CopyReplacesArgumentsAndSkipsUnusableOnes) {
  GQXCDataString source(kTwoNumbered);
  source.AddString(GString("A"));
  source.AppendArgument(GQXCDataString::kInt32, nullptr);
  GQXCDataString nested(kOnlyFirst);
  nested.AddInt32(7);
  source.AddDataString(nested);

  GQXCDataString target(kThree);
  target.AddInt32(1);
  target.AddInt32(2);
  target.AddInt32(3);
  target = source;
  // The three old integers are gone, and the null integer between "A" and the nested message was
  // left out.
  EXPECT_EQ(std::to_string(kTwoNumbered) + "|A|(" + std::to_string(kOnlyFirst) + "|7)", Describe(target));
  // Exactly one report, made for the null holder. It is checked here, before further copies could
  // add to the log.
  EXPECT_EQ((std::vector<int>{40700019}), mLogger->Ids());

  // The copy shares nothing with its source.
  GQXCDataString copy(target);
  // Changing the source after the copy must leave the copy's count at 2.
  target.AddInt32(5);
  EXPECT_EQ(2, copy.GetArgumentCount());
  // An assignment that emptied its target first would lose both arguments here.
  copy = copy;
  EXPECT_EQ(2, copy.GetArgumentCount());

  // A message nested inside the target survives being copied into it.
  copy = copy.GetNestedArgument(1)->GetValue();
  EXPECT_EQ(std::to_string(kOnlyFirst) + "|7", Describe(copy));
}

TEST_F(DataStringTest, EqualityComparesKindsAndValuesInOrder) {
  GQXCDataString nested(kOnlyFirst);
  nested.AddPathName(GPathName("/a/b"));
  GQXCDataString a(kThree);
  a.AddStringID(5);
  a.AddString(GString("x"));
  a.AddDataString(nested);
  GQXCDataString copy(a);
  EXPECT_TRUE(a.Equals(copy));

  GQXCDataString reordered(kThree);
  reordered.AddString(GString("x"));
  reordered.AddStringID(5);
  reordered.AddDataString(nested);
  EXPECT_FALSE(a.Equals(reordered));

  GQXCDataString otherKind(kThree);  // the same number as an Int32 is not a string id
  otherKind.AddInt32(5);
  otherKind.AddString(GString("x"));
  otherKind.AddDataString(nested);
  EXPECT_FALSE(a.Equals(otherKind));

  GQXCDataString otherNested(nested);
  otherNested.AddInt32(1);
  GQXCDataString deep(kThree);
  deep.AddStringID(5);
  deep.AddString(GString("x"));
  // Differs from a only inside the nested message, which has one more argument, so the comparison
  // has to descend into it.
  deep.AddDataString(otherNested);
  EXPECT_FALSE(a.Equals(deep));
  EXPECT_FALSE(a.Equals(GQXCDataString(kThree)));

  GQXCDataString absent1(kOnlyFirst), absent2(kOnlyFirst), present(kOnlyFirst), unknown1(kOnlyFirst),
      unknown2(kOnlyFirst);
  absent1.AppendArgument(GQXCDataString::kString, nullptr);
  absent2.AppendArgument(GQXCDataString::kString, new GQXCDataStringIntArg(1));
  present.AddString(GString("s"));
  unknown1.AppendArgument(5, new GQXCDataStringIntArg(1));
  unknown2.AppendArgument(5, new GQXCDataStringIntArg(1));
  // A null holder and a holder of the wrong class both count as absent, so under the same kind
  // they are equal.
  EXPECT_TRUE(absent1.Equals(absent2));
  EXPECT_FALSE(absent1.Equals(present));
  EXPECT_FALSE(present.Equals(absent1));
  // Arguments of an unknown kind are unequal even with identical holders, since their values
  // cannot be compared.
  EXPECT_FALSE(unknown1.Equals(unknown2));
}

TEST_F(DataStringTest, ExceptionBuildsItsMessageOnceWithTheLocation) {
  GQXCException e(kLocated, GString("X::Y"));
  const GString& first = e.GetMessage();
  // "%1" does not advance the counter of "%s", so the single location fills both placeholders.
  EXPECT_EQ("failed at X::Y (X::Y)", Utf8(first));
  // The same address twice shows that the text was cached and not rebuilt.
  EXPECT_EQ(&first, &e.GetMessage());
  EXPECT_EQ(kLocated, e.GetCode());

  GQXCException copy(e);
  EXPECT_NE(&first, &copy.GetMessage());
  EXPECT_EQ("failed at X::Y (X::Y)", Utf8(copy.GetMessage()));

  GQXCException unlocated(kLocated);
  // Without a location no formatting takes place, and the pattern comes back as it stands.
  EXPECT_EQ("failed at %1 (%s)", Utf8(unlocated.GetMessage()));
  EXPECT_EQ(nullptr, unlocated.GetLocation());

  try {
    throw GQXCException(kOnlyFirst, GString("Z::W"));
  } catch (const GException& caught) {
    EXPECT_EQ("[Z::W]", Utf8(caught.GetMessage()));
  }
}

TEST_F(DataStringTest, ResetEmptiesTheMessage) {
  GQXCDataString m = Message(kTwoNumbered, {"a", "b"});
  m.Reset();
  EXPECT_EQ(0, m.GetStringID());
  EXPECT_EQ(0, m.GetArgumentCount());
}
}  // namespace
