/*
 * Runs the edit cycle of a text field: the pane's text is read into mText, judged, possibly
 * rewritten and written back. BeginEdit stores the starting text, Check judges each change, and
 * Commit or Revert ends the edit. Subclasses add their rules through Reject, called from Check,
 * and Normalise, called from Commit and SetTextNormalised. The saved and last good texts exist
 * once per process, so a second BeginEdit before the first field has committed would replace the
 * text that the first one reverts to.
 */
#include "gui/control/NimUICheckDataEntry.h"

#include "gui/pane/NimUIPane.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
struct SharedBuffers {
  std::u16string saved;
  std::u16string lastGood;
  int32_t capacity = 0;
};

// A function-local static is built on first use, so no checker can reach the buffers before they
// exist.
SharedBuffers& Shared() {
  static SharedBuffers buffers;
  return buffers;
}

// Whole blocks of 256 characters with room beyond n; the sum is taken in 64 bits so that a huge
// request cannot wrap.
int32_t BlockCapacity(int32_t characters) {
  // Adding 256 before clearing the low eight bits leaves the extra room: 0 and 255 both give 256,
  // while 256 gives 512.
  const int64_t block = (static_cast<int64_t>(characters) + 256) & ~static_cast<int64_t>(0xFF);
  return block > INT32_MAX ? INT32_MAX : static_cast<int32_t>(block);
}
}  // namespace

NimUICheckDataEntry::NimUICheckDataEntry(NimUIPane* pane, const NimUIDescriptionEntry* description)
    : mPane(pane), mCapacity(0), mState(kStateChecked), mEmptyAllowed(false), mMaximumLength(0) {
  int32_t empty = 0;
  // Owner 0 is looked up for a null pane or one with an assigned ID; without the property, empty
  // text stays disallowed.
  const uint32_t owner = pane != nullptr && !pane->HasAssignedID() ? pane->GetPaneID() : 0;
  if (NimUIDescription::FindIntegerProperty(owner, FourCharCode("mpty"), &empty, description)) {
    mEmptyAllowed = empty != 0;
  }
}

NimUICheckDataEntry::~NimUICheckDataEntry() = default;

uint32_t NimUICheckDataEntry::GetKind() const { return FourCharCode("basi"); }

int32_t NimUICheckDataEntry::Reject() { return 0; }

bool NimUICheckDataEntry::Normalise() { return false; }

const std::u16string& NimUICheckDataEntry::GetSavedText() { return Shared().saved; }

const std::u16string& NimUICheckDataEntry::GetLastGoodText() { return Shared().lastGood; }

int32_t NimUICheckDataEntry::GetSharedCapacity() { return Shared().capacity; }

void NimUICheckDataEntry::SetCurrentText(const std::u16string& text) {
  ReserveText(static_cast<int32_t>(text.size()));
  mText = text;
}

bool NimUICheckDataEntry::IsTooLong(const std::u16string& text) const {
  // Without the first test a limit of 0 would refuse every non-empty text; a negative limit counts
  // as unlimited too.
  return mMaximumLength > 0 && text.size() > static_cast<size_t>(mMaximumLength);
}

void NimUICheckDataEntry::ReserveText(int32_t characters) {
  if (characters < 0) characters = 0;
  SharedBuffers& shared = Shared();
  if (characters >= shared.capacity) {
    shared.capacity = BlockCapacity(characters);
    shared.saved.reserve(static_cast<size_t>(shared.capacity));
    shared.lastGood.reserve(static_cast<size_t>(shared.capacity));
  }
  // The checker's own capacity is tracked apart from the shared one, which another checker may
  // already have grown.
  if (characters >= mCapacity) {
    mCapacity = BlockCapacity(characters);
    mText.reserve(static_cast<size_t>(mCapacity));
  }
}

std::u16string NimUICheckDataEntry::ReadField() {
  std::u16string text = mPane != nullptr ? mPane->GetText() : std::u16string();
  // This limit plus 256 is exactly INT32_MAX, so the length fits int32_t and BlockCapacity stays
  // below its clamp.
  const size_t limit = static_cast<size_t>(INT32_MAX) - 256;
  if (text.size() > limit) text.resize(limit);
  ReserveText(static_cast<int32_t>(text.size()));
  return text;
}

void NimUICheckDataEntry::Show() {
  if (mPane != nullptr) mPane->SetText(mText);
}

int32_t NimUICheckDataEntry::Check() {
  mText = ReadField();
  SharedBuffers& shared = Shared();
  // An allowed empty text never reaches Reject, which in a numeric checker would refuse it because
  // it does not parse.
  if (IsAllowedEmpty(mText)) {
    mState = kStateEmpty;
    shared.lastGood.clear();
    return 0;
  }
  mState = kStateChecked;
  if (IsTooLong(mText)) {
    // With a maximum of 5 and "12345" as last good text, pasting "123456" puts "12345" back and
    // answers 1.
    SetCurrentText(shared.lastGood);
    Show();
    return 1;
  }
  const int32_t rejected = Reject();
  if (rejected == 1) {
    Show();
    return 1;
  }
  // Only 1 counts as a refusal; any other answer from Reject makes this the last good text and is
  // passed to the caller.
  shared.lastGood = mText;
  return rejected;
}

void NimUICheckDataEntry::Commit() {
  if (Check() == 1) {
    Revert();
    return;
  }
  // Normalising comes before the comparison below, so a typed "2.50" that a numeric checker
  // rewrites to the saved "2.5" broadcasts nothing.
  if (mState != kStateEmpty) Normalise();
  Show();
  SharedBuffers& shared = Shared();
  if (mText == shared.saved) return;
  // Stored before the broadcasts, so a listener that asks for the saved text gets the new one.
  shared.saved = mText;
  if (mPane == nullptr) return;
  mPane->BroadcastMessage(FourCharCode("pvlu"), nullptr);
  mPane->BroadcastMessage(FourCharCode("pval"), nullptr);
}

void NimUICheckDataEntry::Revert() {
  // Must be worked out before the field is overwritten, or the difference would be lost.
  const bool changed = ReadField() != Shared().saved;
  SetCurrentText(Shared().saved);
  Show();
  // Brings mState and the last good text into line with the restored text.
  Check();
  // Whoever follows the field's every edit (a window title that shows a name as it is typed)
  // follows it back too, or it would keep, and later save, a text the field no longer shows.
  if (changed && mPane != nullptr) mPane->BroadcastMessage(FourCharCode("vale"), nullptr);
}

void NimUICheckDataEntry::BeginEdit() {
  const std::u16string text = ReadField();
  SharedBuffers& shared = Shared();
  // Both buffers are filled before Check, which falls back on the last good text when this one is
  // too long and would otherwise show the previous field's.
  shared.saved = text;
  shared.lastGood = text;
  mText = text;
  Check();
}

bool NimUICheckDataEntry::SetText(const std::u16string& text) {
  // A refusal leaves mText, the pane and the state as they were. Neither Reject nor Normalise runs
  // in this method.
  if (IsTooLong(text)) return false;
  SetCurrentText(text);
  Show();
  mState = IsAllowedEmpty(text) ? kStateEmpty : kStateSet;
  return true;
}

bool NimUICheckDataEntry::SetTextNormalised(const std::u16string& text) {
  if (IsTooLong(text)) return false;
  SharedBuffers& shared = Shared();
  // Normalise may compare with the saved and last good texts: for the length of the call they
  // hold the text this one replaces, and the focused field's edit gets its own back afterwards.
  const std::u16string saved = shared.saved;
  const std::u16string lastGood = shared.lastGood;
  shared.saved = mText;
  shared.lastGood = mText;
  // The argument may be mText itself, as when SetUnit passes GetText(); self-assignment keeps it
  // intact.
  SetCurrentText(text);
  const bool normalised = Normalise();
  Show();
  shared.saved = saved;
  shared.lastGood = lastGood;
  return normalised;
}
