/*
 * Follows a text field through an edit: focus, typing, and the commit, revert or refusal that ends
 * it. Text is typed into the test control behind the field, while keys and clicks go through
 * NimUIClickDriver; recorders then check which messages came and in what order. Each field has a
 * checker that judges and rewrites its text, but the saved and last good texts are static and
 * shared, and follow the focused field. That is why the tests call TakeFocus before they type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gui/control/NimUICheckDataEntry.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/tests/ControlMessages.h"
#include "gui/control/tests/ControlTestWindow.h"
#include "gui/dragdrop/NimUIClipboard.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/testing/BroadcastRecorder.h"
#include "gui/testing/NimUIClickDriver.h"
#include "gui/testing/NimUITestTextImps.h"

using NimSys::FourCharCode;

namespace {
class DataEntryTest : public ControlTest {
 protected:
  NimUIPaneDataEntry* MakeField(int32_t top, bool password = false) {
    auto* field = new NimUIPaneDataEntry(mRoot, 0, password);
    field->SetFrame(NimUIRect{top, 10, top + 24, 150});
    return field;
  }
  // Gives null when the field's control is not the test one, so the helpers rely on the test
  // controls being in place.
  static NimUITestDataEntryImp* Imp(NimUIPaneDataEntry* field) {
    return dynamic_cast<NimUITestDataEntryImp*>(field->GetImp());
  }
  static std::pair<int32_t, int32_t> Selection(NimUIPaneDataEntry* field) {
    std::pair<int32_t, int32_t> selection;
    Imp(field)->GetSelection(&selection.first, &selection.second);
    return selection;
  }
};

// Refuses every text with an 'x' in it.
class NoXChecker : public NimUICheckDataEntry {
 public:
  explicit NoXChecker(NimUIPane* pane) : NimUICheckDataEntry(pane, nullptr) {}
  // A result of 1 refuses the text and 0 accepts it.
  int32_t Reject() override { return GetText().find(u'x') != std::u16string::npos ? 1 : 0; }
};

// Writes every accepted text in capitals.
class UpperChecker : public NimUICheckDataEntry {
 public:
  explicit UpperChecker(NimUIPane* pane) : NimUICheckDataEntry(pane, nullptr) {}
  // Returns whether the text was altered. Only a to z are moved to capitals; other characters stay
  // as they are.
  bool Normalise() override {
    std::u16string text = GetText();
    for (char16_t& c : text) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    // Compared before SetCurrentText writes the new text, since afterwards the two would be equal
    // and no change would be reported.
    const bool changed = text != GetText();
    SetCurrentText(text);
    return changed;
  }
};

// Keeps the field's text at every 'vale'.
class FollowEdits : public NimSys::Listener {
 public:
  // Holds both pointers without owning them, so the string has to live as long as messages can
  // arrive.
  FollowEdits(NimUIPaneDataEntry* field, std::u16string* text) : mField(field), mText(text) {
    field->AddListener(this);
  }
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter*) override {
    if (message == FourCharCode("vale")) *mText = mField->GetText();
    // Returning true without looking at the other messages leaves them to any further listeners.
    return true;
  }

 private:
  NimUIPaneDataEntry* mField;
  std::u16string* mText;
};

TEST_F(DataEntryTest, EnterCommitsTheEditOnceAndThenOnlyAccepts) {
  NimUIPaneDataEntry* field = MakeField(10);
  EXPECT_EQ(FourCharCode("nter"), field->GetPaneKind());
  EXPECT_EQ(5, field->GetCursorID());
  ASSERT_TRUE(field->TakeFocus());
  BroadcastRecorder recorder({field});

  Imp(field)->Type(u"abc");
  NimUIClickDriver::PressKey(kNimUIKeyReturn);
  // Typing sends one 'vale' per character, three here. The commit then adds 'pvlu', 'pval' and
  // 'vala'.
  EXPECT_EQ(Codes({"vale", "vale", "vale", "pvlu", "pval", "vala"}), recorder.Messages()) << recorder.Describe();
  EXPECT_EQ(std::make_pair(0, 3), Selection(field)) << "the whole text is selected after a commit";
  // The commit makes the new text the saved one, which is what the next Enter is compared with.
  EXPECT_EQ(u"abc", NimUICheckDataEntry::GetSavedText());

  recorder.Clear();
  // The text has not changed since the commit, so there is no 'pvlu' or 'pval', only the
  // acceptance.
  NimUIClickDriver::PressKey(kNimUIKeyKeypadEnter);
  EXPECT_EQ(Codes({"vala"}), recorder.Messages()) << recorder.Describe();
}

TEST_F(DataEntryTest, EscapeGoesBackToTheTextOfTheStartOfTheEdit) {
  NimUIPaneDataEntry* field = MakeField(10);
  field->SetText(u"start");
  field->TakeFocus();
  EXPECT_EQ(std::make_pair(0, 5), Selection(field)) << "focus selects the whole text";
  BroadcastRecorder recorder({field});

  // A listener that follows every edit (a title showing the name being typed) holds what the
  // field shows, the revert included.
  std::u16string followed;
  FollowEdits follower(field, &followed);
  // The whole text is selected, so typing replaces it: the field shows "xy", not "startxy".
  Imp(field)->Type(u"xy");
  EXPECT_EQ(u"xy", field->GetText());
  EXPECT_EQ(u"xy", followed);
  NimUIClickDriver::PressKey(kNimUIKeyEscape);
  EXPECT_EQ(u"start", field->GetText());
  EXPECT_EQ(u"start", followed);
  // The first two 'vale' are the typed characters. The third belongs to the revert; without it the
  // follower would still hold "xy". A revert is no user change, so 'pvlu' is missing.
  EXPECT_EQ(Codes({"vale", "vale", "pval", "vale", "valc"}), recorder.Messages()) << recorder.Describe();
  EXPECT_EQ(0, recorder.Count(FourCharCode("pvlu")));

  // Escape on an unchanged text reports no edit.
  recorder.Clear();
  NimUIClickDriver::PressKey(kNimUIKeyEscape);
  EXPECT_EQ(0, recorder.Count(FourCharCode("vale"))) << recorder.Describe();
}

TEST_F(DataEntryTest, TabbingOutCommitsBeforeTheNextFieldBegins) {
  NimUIPaneDataEntry* first = MakeField(10);
  NimUIPaneDataEntry* second = MakeField(50);
  second->SetText(u"next");
  first->TakeFocus();
  // Typed before the recorder is attached, so its 'vale' does not show up in the sequence.
  Imp(first)->Type(u"a");
  BroadcastRecorder recorder({first, second});

  NimUIClickDriver::PressKey(kNimUIKeyTab);
  EXPECT_EQ(second, mApplication->GetTargetPane());
  // The commit of the first field is complete, 'vala' included, before the focus messages 'plfo'
  // and 'pgfo' are sent.
  EXPECT_EQ(Codes({"pvlu", "pval", "vala", "plfo", "pgfo"}), recorder.Messages()) << recorder.Describe();
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{first}), recorder.SendersOf(FourCharCode("vala")));
  EXPECT_EQ(u"next", NimUICheckDataEntry::GetSavedText()) << "the shared buffers follow the focused field";
  EXPECT_EQ(std::make_pair(0, 4), Selection(second));
}

TEST_F(DataEntryTest, AButtonClickedDuringAnEditCommitsTheFieldFirst) {
  NimUIPaneDataEntry* field = MakeField(10);
  auto* button = new NimUIPaneButton(mRoot, 0, u"OK");
  button->SetFrame(NimUIRect{100, 10, 130, 80});
  field->TakeFocus();
  Imp(field)->Type(u"ab");
  BroadcastRecorder recorder({field, button});

  int32_t v = 0;
  int32_t h = 0;
  NimUIClickDriver::LocalToScreen(button, 5, 5, &v, &h);
  NimUIClickDriver::Click(mWindow, v, h);
  // The three commit messages come before the button's hit, so code reacting to the button finds
  // the field's text committed. No 'plfo' appears among them: the commit does not depend on the
  // field losing the focus.
  EXPECT_EQ(Codes({"pvlu", "pval", "vala", "phit", "pclc"}), recorder.Messages()) << recorder.Describe();
  EXPECT_EQ((std::vector<NimSys::Broadcaster*>{button}), recorder.SendersOf(FourCharCode("phit")));
}

TEST_F(DataEntryTest, APasswordFieldHidesItsCharactersAndCommitsAlike) {
  NimUIPaneDataEntry* field = MakeField(10, true);
  EXPECT_TRUE(field->IsPassword());
  EXPECT_TRUE(Imp(field)->IsPassword());
  field->TakeFocus();
  BroadcastRecorder recorder({field});
  Imp(field)->Type(u"pw");
  // The control shows one bullet for each of the two characters, while the field's own text stays
  // "pw".
  EXPECT_EQ(u"\u2022\u2022", Imp(field)->GetShownText());
  NimUIClickDriver::PressKey(kNimUIKeyReturn);
  EXPECT_EQ(u"pw", field->GetText());
  EXPECT_EQ(1, recorder.Count(FourCharCode("pvlu")));
}

TEST_F(DataEntryTest, OnlyNavigationKeysGoOnAlongTheChain) {
  NimUIPaneDataEntry* field = MakeField(10);
  field->TakeFocus();
  struct Case {
    uint32_t key;
    bool stays;
  };
  // True means that the field keeps the key for itself; false lets it go on to the next handler.
  // Letters, digits, arrows and space belong to the editing, whereas Tab, Enter, Escape and
  // function keys have a meaning outside it.
  for (const Case& c : {Case{'A', true}, Case{'7', true}, Case{kNimUIKeyLeft, true}, Case{kNimUIKeySpace, true},
                        Case{kNimUIKeyTab, false}, Case{kNimUIKeyReturn, false}, Case{kNimUIKeyEscape, false},
                        Case{kNimUIKeyF8, false}, Case{kNimUIKeyKeypadEnter, false}}) {
    NimUIKeyRecord key;
    key.keyCode = c.key;
    EXPECT_EQ(c.stays, field->HandleKey(key)) << "key " << c.key;
  }
}

TEST_F(DataEntryTest, ALongPasteIsCheckedAndCommittedWhole) {
  NimUIPaneDataEntry* field = MakeField(10);
  field->TakeFocus();
  const std::u16string pasted(1000, u'p');
  // The map and its data are handed on to the clipboard and not deleted here.
  auto* map = new NimUIMimeDataMap();
  map->Put(new NimUIStringMimeData(pasted));
  NimUIClipboard::Get()->SetData(map);

  Imp(field)->Paste();
  EXPECT_EQ(pasted, field->GetChecker()->GetText());
  // The paste already updates the last good text. The saved text follows only with the commit
  // below.
  EXPECT_EQ(pasted, NimUICheckDataEntry::GetLastGoodText());
  EXPECT_GE(field->GetChecker()->GetCapacity(), 1000);
  // The buffer grows in blocks of 256, so 1000 characters need at least 4 blocks, which is 1024.
  EXPECT_EQ(0, field->GetChecker()->GetCapacity() % 256);
  NimUIClickDriver::PressKey(kNimUIKeyReturn);
  EXPECT_EQ(pasted, field->GetText());
  EXPECT_EQ(pasted, NimUICheckDataEntry::GetSavedText());
}

TEST_F(DataEntryTest, TheCheckerRefusesRewritesAndLimitsTexts) {
  NimUIPaneDataEntry* limited = MakeField(10);
  limited->GetChecker()->SetMaximumLength(3);
  limited->TakeFocus();
  // "a", "ab" and "abc" fit the limit of 3 and each becomes the last good text; "abcd" does not
  // and is put back to "abc".
  Imp(limited)->Type(u"abcd");
  EXPECT_EQ(u"abc", limited->GetText()) << "a text over the limit goes back to the last good one";
  // The limit holds for texts set by the program too: four characters are refused, two are taken.
  EXPECT_FALSE(limited->GetChecker()->SetText(u"long"));
  EXPECT_TRUE(limited->GetChecker()->SetText(u"ok"));
  EXPECT_EQ(NimUICheckDataEntry::kStateSet, limited->GetChecker()->GetState());

  NimUIPaneDataEntry* strict = MakeField(50);
  // The checker is replaced before the text is set and the focus taken, so the whole edit runs
  // under the new rules.
  strict->SetChecker(std::make_unique<NoXChecker>(strict));
  strict->SetText(u"fine");
  strict->TakeFocus();
  BroadcastRecorder recorder({strict});
  Imp(strict)->Type(u"box");
  NimUIClickDriver::PressKey(kNimUIKeyReturn);
  EXPECT_EQ(u"fine", strict->GetText()) << "a refused text is reverted at the commit";
  EXPECT_EQ(0, recorder.Count(FourCharCode("pvlu")));
  // The Enter still ends the edit with an acceptance although the text was refused; only the user
  // change is left out.
  EXPECT_EQ(1, recorder.Count(FourCharCode("vala")));

  NimUIPaneDataEntry* upper = MakeField(90);
  upper->SetChecker(std::make_unique<UpperChecker>(upper));
  upper->TakeFocus();
  Imp(upper)->Type(u"abc");
  NimUIClickDriver::PressKey(kNimUIKeyReturn);
  EXPECT_EQ(u"ABC", upper->GetText());
  // The program's text goes through Normalise as well and reaches the field as "DEF". The saved
  // text stays at "ABC", the last commit, because the edit is still open.
  EXPECT_TRUE(upper->GetChecker()->SetTextNormalised(u"def"));
  EXPECT_EQ(u"DEF", upper->GetText());
  EXPECT_EQ(u"ABC", NimUICheckDataEntry::GetSavedText()) << "the focused edit keeps its shared texts";
}

TEST_F(DataEntryTest, AnAllowedEmptyTextIsItsOwnState) {
  static const NimUIDescriptionEntry kDescription[] = {{FourCharCode("fld1"), FourCharCode("mpty"), 1}, {0, 0, 0}};
  NimUIPaneDataEntry* field = MakeField(10);
  // The table's entry is keyed by 'fld1' and the field was made with ID 0, so it gets the ID
  // before the checker is built from the table.
  field->SetPaneID(FourCharCode("fld1"));
  field->SetChecker(std::make_unique<NimUICheckDataEntry>(field, kDescription));
  EXPECT_TRUE(field->GetChecker()->IsEmptyAllowed());
  // Check answers 0 for an accepted text. The empty text is accepted but gets kStateEmpty, while
  // "a" below ends in kStateChecked.
  EXPECT_EQ(0, field->GetChecker()->Check());
  EXPECT_EQ(NimUICheckDataEntry::kStateEmpty, field->GetChecker()->GetState());
  field->SetText(u"a");
  field->GetChecker()->Check();
  EXPECT_EQ(NimUICheckDataEntry::kStateChecked, field->GetChecker()->GetState());
}

TEST_F(DataEntryTest, TheExplicitSizeReplacesTheControlsOwn) {
  NimUIPaneDataEntry* field = MakeField(10);
  int32_t w = 0;
  int32_t h = 0;
  field->GetMinimumSize(&w, &h);
  EXPECT_EQ(8, w);
  EXPECT_EQ(28, h);
  // Ten characters at 7 each give 70. The sample text sets only the width, so the height stays at
  // 28.
  field->SetWidthInCharacters(u"0000000000");
  field->GetMinimumSize(&w, &h);
  EXPECT_EQ(70, w);
  EXPECT_EQ(28, h);

  // A size given in one dimension leaves the other to the field.
  field->SetExplicitSize(30, 0);
  field->GetMinimumSize(&w, &h);
  EXPECT_EQ(30, w);
  EXPECT_EQ(28, h);
  // A 0 stands for a dimension not given. This call replaces the earlier sizes as a whole: the
  // width returns to the field's own 8, not to 30 or 70.
  field->SetExplicitSize(0, 40);
  field->GetMinimumSize(&w, &h);
  EXPECT_EQ(8, w);
  EXPECT_EQ(40, h);

  field->SetGrowthLimit(60);
  field->TakeFocus();
  Imp(field)->Type(u"ab");
  // Two characters of 7, the minimum width of 8 and another 7 make 29, so the field, 140 wide at
  // first, shrinks to its text.
  EXPECT_EQ(2 * 7 + 8 + 7, field->GetFrame().Width());
  Imp(field)->Type(u"cdefghij");
  // Ten characters would need 10 * 7 + 8 + 7 = 85, which the growth limit cuts to 60.
  EXPECT_EQ(60, field->GetFrame().Width());
}
}  // namespace
