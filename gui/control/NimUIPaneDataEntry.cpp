/*
 * Runs the editing of a single-line field between the native control and a checker. BeginEdit
 * opens an edit when the focus arrives, each change passes through Check, and Commit or Revert
 * closes it; both are followed by a new BeginEdit, so that the field can be edited further.
 * Explicit extents take precedence over the control's measured size.
 */
#include "gui/control/NimUIPaneDataEntry.h"

#include <algorithm>

#include "gui/control/NimUICheckDataEntry.h"
#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneDataEntryImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kTextBeamCursor = 5;
constexpr int32_t kPixelsPerCharacter = 7;
}  // namespace

NimUIPaneDataEntry::NimUIPaneDataEntry(NimUIPane* superPane, uint32_t id, bool password)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateDataEntryImp(this)),
      mPassword(password),
      mGrowthLimit(0),
      mExplicitWidth(0),
      mExplicitHeight(0),
      mDataEntryImp(NimUIImpCast<NimUIPaneDataEntryImp>(GetImp(), "NimUIPaneDataEntry")) {
  mDataEntryImp->Create(superPane, GetImpRect(), password);
  CompleteConstruction();
  SetCursorID(kTextBeamCursor);
  mChecker = std::make_unique<NimUICheckDataEntry>(this, nullptr);
  SetText(mChecker->GetText());
}

NimUIPaneDataEntry::~NimUIPaneDataEntry() = default;

uint32_t NimUIPaneDataEntry::GetPaneKind() const { return FourCharCode("nter"); }

void NimUIPaneDataEntry::CalcMinimumSize(int32_t* width, int32_t* height) {
  if (mExplicitWidth == 0 && mExplicitHeight == 0) {
    NimUIPane::CalcMinimumSize(width, height);
    return;
  }
  // A dimension left at 0 is the field's own: a field given only a width still holds a line of
  // its font, or its text shows only the top of its letters.
  int32_t ownWidth = 0;
  int32_t ownHeight = 0;
  if (mExplicitWidth == 0 || mExplicitHeight == 0) NimUIPane::CalcMinimumSize(&ownWidth, &ownHeight);
  // An explicit 140 x 0 with an extra frame of 2 gives a width of 142 and the control's own
  // height.
  if (width != nullptr) *width = mExplicitWidth != 0 ? mExplicitWidth + mDataEntryImp->GetExtraFrameWidth() : ownWidth;
  if (height != nullptr) *height = mExplicitHeight != 0 ? mExplicitHeight : ownHeight;
}

void NimUIPaneDataEntry::SetWidthInCharacters(const std::u16string& sample) {
  // Measures both extents, then overwrites the width, so only the preferred height stays. A sample
  // of 10 UTF-16 units gives 70 pixels; an empty one gives 0, which CalcMinimumSize takes as not
  // set.
  GetPlatformBestSize(&mExplicitWidth, &mExplicitHeight);
  mExplicitWidth = kPixelsPerCharacter * static_cast<int32_t>(sample.size());
}

void NimUIPaneDataEntry::SetExplicitSize(int32_t width, int32_t height) {
  mExplicitWidth = width;
  mExplicitHeight = height;
}

void NimUIPaneDataEntry::SetFontWeight(int32_t weight) { mDataEntryImp->SetFontWeight(weight); }

void NimUIPaneDataEntry::SetChecker(std::unique_ptr<NimUICheckDataEntry> checker) {
  if (checker != nullptr) mChecker = std::move(checker);
}

void NimUIPaneDataEntry::ValueEdited() {
  if (mGrowthLimit != 0) {
    int32_t width = 0;
    int32_t height = 0;
    GetPlatformBestSize(&width, &height);
    // With a limit of 200, a best width of 150 gives a frame of 157, and one of 196 stops at 200.
    ResizeFrameTo(std::min(mGrowthLimit, width + kPixelsPerCharacter), height);
  }
  mChecker->Check();
  BroadcastMessage(FourCharCode("vale"), nullptr);
}

void NimUIPaneDataEntry::ValueAccepted() {
  mChecker->Commit();
  // Starting the next edit after the commit makes a later Escape return to the committed text.
  mChecker->BeginEdit();
  BroadcastMessage(FourCharCode("vala"), nullptr);
}

void NimUIPaneDataEntry::FocusGained() {
  mChecker->BeginEdit();
  SelectText(0, -1);
}

void NimUIPaneDataEntry::FocusLost() { ValueAccepted(); }

void NimUIPaneDataEntry::SelectText(int32_t from, int32_t to) { mDataEntryImp->SetSelection(from, to); }

bool NimUIPaneDataEntry::HandleKey(const NimUIKeyRecord& key) {
  switch (key.keyCode) {
    case kNimUIKeyReturn:
    case kNimUIKeyKeypadEnter:
      ValueAccepted();
      SelectText(0, -1);
      break;
    case kNimUIKeyEscape:
      // The revert comes before 'valc', so that listeners read the restored text.
      mChecker->Revert();
      BroadcastMessage(FourCharCode("valc"), nullptr);
      mChecker->BeginEdit();
      SelectText(0, -1);
      break;
    default:
      break;
  }
  // Enter has committed by now, so a default button reached through the base class finds the
  // accepted value. Returning true claims the key for the field.
  switch (key.keyCode) {
    case kNimUIKeyTab:
    case kNimUIKeyReturn:
    case kNimUIKeyEscape:
    case kNimUIKeyF8:
    case kNimUIKeyKeypadEnter:
      return NimUIPane::HandleKey(key);
    default:
      return true;
  }
}
