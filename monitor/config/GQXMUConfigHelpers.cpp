/*
 * Free functions that build box layouts and spacers, turn field texts into numbers or paths and
 * back, and fill placeholders and popups. They share no state and need no order of calls, since
 * each works only on its arguments. The conversions come in pairs, so a page can show a value in a
 * text field and read it back with the matching function. Odd input is not reported as an error:
 * numbers fall back to 0 or the nearest limit, and unmatched placeholders stay in the text.
 */
#include "monitor/config/GQXMUConfigHelpers.h"

#include <limits>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/widgets/GauWidgetHelpers.h"

// The first constructor argument is the direction: 0 here for a row, 1 in GQXMUMakeColumn for a
// column.
NimUIBoxLayout* GQXMUMakeRow(int32_t margin, int32_t spacing) { return new NimUIBoxLayout(0, margin, spacing); }

NimUIBoxLayout* GQXMUMakeColumn(int32_t margin, int32_t spacing) { return new NimUIBoxLayout(1, margin, spacing); }

// The stretch is a nested layout with nothing in it, so no pane has to be created for it, unlike
// in GQXMUAddGap.
void GQXMUAddStretch(NimUIBoxLayout* box, int32_t weight) { box->AddLayout(new NimUIBoxLayout(0, 0, 0), weight); }

NimUIPane* GQXMUAddGap(NimUIPane* superPane, NimUIBoxLayout* box, int32_t width, int32_t height) {
  auto* gap = new NimUIPaneContaining(superPane, 0, nullptr);
  gap->SetMinimumSizeFloor(width, height);
  box->AddPane(gap, 0, 0, 0);
  return gap;
}

int32_t GQXMUNumberOfText(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' ||
                             text[i] == u'\v' || text[i] == u'\f'))
    ++i;
  bool negative = false;
  // The index moves on only when there is a sign, and only one sign is taken: "+7" gives 7, while
  // "--7" and "- 7" give 0 because no digit follows the first sign directly.
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  int64_t value = 0;
  // The limit is 2147483648, one more than the largest int32_t, because that is the size of the
  // smallest negative one.
  const int64_t limit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Holding the value at the limit after each digit keeps the next multiplication within 64
    // bits, however many digits were typed.
    if (value > limit) value = limit;
  }
  // At the limit the result is returned as a constant, as 2147483648 itself does not fit an
  // int32_t. So "-2147483648" and "-9999999999" both give the minimum, and "2147483648" gives
  // 2147483647.
  if (negative) return value >= limit ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(-value);
  return value >= limit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

std::u16string GQXMUDecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  // The text holds only ASCII digits and perhaps a minus sign, so each char can be widened to
  // UTF-16 on its own.
  return std::u16string(digits.begin(), digits.end());
}

std::u16string GQXMUNativeText(const GPathName& path) {
  if (path.IsEmpty()) return std::u16string();
  return GStringToWString(path.GetNativePath());
}

GPathName GQXMUPathOfText(const std::u16string& text) {
  GPathName path;
  // An empty field leaves the path as constructed, the counterpart of GQXMUNativeText giving an
  // empty text for an empty path.
  if (!text.empty()) path.SetNativePath(WStringToGString(text));
  return path;
}

std::u16string GQXMUFormat(const std::u16string& pattern, const std::vector<std::u16string>& arguments) {
  std::u16string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Just one digit is read, so "%10" means argument 1 followed by "0". Only the pattern is
    // scanned, so a "%2" inside an inserted argument is not replaced.
    if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9') {
      const size_t index = static_cast<size_t>(pattern[i + 1] - u'1');
      if (index < arguments.size()) {
        out += arguments[index];
        // Skips the digit; the loop's own step then moves past it, as the index still stood on the
        // percent sign.
        ++i;
        continue;
      }
    }
    // This also copies a percent sign that starts no usable placeholder; its digit follows in the
    // next turn. With two arguments, "%1 of %3" keeps its "%3".
    out.push_back(pattern[i]);
  }
  return out;
}

void GQXMUFillPopup(NimUIPanePopup* popup, const GTable<GString>& names) {
  // Old items go first, since the new values start at 0 again. A chosen item's value is then an
  // index into names, for as long as the table keeps its order.
  popup->RemoveAllItems();
  for (int i = 0; i < names.Count(); ++i) popup->AppendItem(GStringToWString(names[i]), i);
}
