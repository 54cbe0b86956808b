/*
 * Imitates a native scroll bar, a static text and a disclosure button closely enough for panes to
 * be tested against them. The scroll bar keeps two sets of values, those last set and those the
 * control shows, and GetValues picks between them. Static text is measured by counting wrapped
 * lines at fixed character and line sizes. User actions change the state first and then notify the
 * pane.
 */
#include "gui/testing/NimUITestControlImps.h"

#include <algorithm>

#include "gui/control/NimUIPaneScrollBar.h"
#include "gui/pane/NimUIPane.h"

void NimUITestScrollBarImp::Create(NimUIPane* superPane, const NimUIRect&, int32_t orientation) {
  mCreatedIn = superPane;
  mOrientation = orientation;
}

// While there is something to scroll the clamped values of the control are answered, otherwise the
// values exactly as they were set.
void NimUITestScrollBarImp::GetValues(NimUIScrollBarValues* values) const {
  *values = mStored.page < mStored.total ? mControl : mStored;
}

void NimUITestScrollBarImp::SetValues(const NimUIScrollBarValues& values) {
  NimUIScrollBarValues current;
  GetValues(&current);
  // Compared with what GetValues answers, not with mStored, so setting an out-of-range position
  // again counts as a new change.
  if (values == current) return;
  ++mSetCount;
  mStored = values;
  NimUIPane* pane = GetPane();
  // Nothing to scroll: mControl keeps its older values, and GetValues answers mStored from now on.
  if (values.page >= values.total) {
    pane->Disable();
    pane->ValueEdited();
    return;
  }
  pane->Enable();
  mControl = values;
  // With a total of 100 and a page of 30, a position of 90 becomes 70. The unclamped 90 stays in
  // mStored.
  mControl.position = std::max(0, std::min(values.position, values.total - values.page));
  pane->Refresh();
  pane->ValueEdited();
}

void NimUITestScrollBarImp::GetBestRect(NimUIRect* rect) const {
  // Only the thickness is fixed; the length along the bar is given as 1.
  if (mOrientation == 0) {
    *rect = NimUIRect{0, 0, kThickness, 1};
  } else if (mOrientation == 1) {
    *rect = NimUIRect{0, 0, 1, kThickness};
  } else {
    *rect = NimUIRect{0, 0, 1, 1};
  }
}

void NimUITestScrollBarImp::UserScroll(int32_t action, int32_t trackPosition) {
  auto* bar = dynamic_cast<NimUIPaneScrollBar*>(GetPane());
  // A bar whose page covers the total ignores the user.
  if (bar == nullptr || mStored.page >= mStored.total) return;
  int32_t position = mControl.position;
  switch (action) {
    case kUserLineUp:
      position -= bar->GetStep();
      break;
    case kUserLineDown:
      position += bar->GetStep();
      break;
    case kUserPageUp:
      position -= bar->GetPageStep();
      break;
    case kUserPageDown:
      position += bar->GetPageStep();
      break;
    case kUserTrack:
      position = trackPosition;
      break;
    default:
      break;
  }
  // Steps past either end stop there. The pane is told even if the position did not move, or the
  // action is unknown.
  mControl.position = std::max(0, std::min(position, mControl.total - mControl.page));
  bar->ValueEdited();
}

int32_t NimUITestStaticTextImp::CountLines(const std::u16string& text, int32_t width) {
  // At least one character a line, since a width below 7 would otherwise give 0 and the cutting
  // loop would never end.
  const size_t perLine = static_cast<size_t>(std::max(1, width / kCharWidth));
  int32_t lines = 0;
  size_t start = 0;
  // The test includes the end of the text, so a closing line feed adds an empty line: a text of
  // one letter and a line feed counts 2.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    // One paragraph: words go onto the line while they fit, a word too long for any line is cut.
    int32_t paragraphLines = 1;
    size_t used = 0;
    size_t position = start;
    while (position < end) {
      size_t wordEnd = text.find(u' ', position);
      // The next space may belong to a later paragraph, so the word stops at this one's end.
      if (wordEnd == std::u16string::npos || wordEnd > end) wordEnd = end;
      size_t length = wordEnd - position;
      if (length > 0) {
        // The extra 1 is the space between words. At 7 characters a line, "one two" fills a line
        // exactly and "three" starts the second.
        if (used != 0 && used + 1 + length <= perLine) {
          used += 1 + length;
        } else {
          if (used != 0) ++paragraphLines;
          // A word of 16 characters at 7 a line is cut to 9 and then 2: two more lines, with 2
          // characters used on the last.
          while (length > perLine) {
            ++paragraphLines;
            length -= perLine;
          }
          used = length;
        }
      }
      position = wordEnd + 1;
    }
    lines += paragraphLines;
    start = end + 1;
  }
  return lines;
}

int32_t NimUITestStaticTextImp::HeightForWidth(int32_t width) {
  std::u16string text;
  GetText(&text);
  if (text.empty()) return kTextHeight;
  return CountLines(text, width) * kTextHeight;
}

void NimUITestStaticTextImp::GetBestRect(NimUIRect* rect) const {
  std::u16string text;
  GetText(&text);
  if (text.empty()) {
    *rect = NimUIRect{0, 0, kTextHeight, 1};
    return;
  }
  if (mWordWrap) {
    // The height depends on the frame's present width, so the answer changes when the pane is
    // resized.
    const int32_t width = GetPane()->GetFrame().Width();
    *rect = NimUIRect{0, 0, CountLines(text, width) * kTextHeight, width};
    return;
  }
  NimUITestPaneImp::GetBestRect(rect);
}

void NimUITestDisclosureButtonImp::SetDisclosed(bool disclosed) {
  // Setting the state it already has causes no refresh.
  if (disclosed == mDisclosed) return;
  mDisclosed = disclosed;
  GetPane()->Refresh();
}

void NimUITestDisclosureButtonImp::LeftPressed(uint32_t modifiers) {
  // Toggled before the hit is reported, so the hit action finds the new state in IsDisclosed.
  SetDisclosed(!mDisclosed);
  NimUIHitRecord hit;
  hit.modifiers = modifiers;
  GetPane()->DoHitAction(hit);
}
