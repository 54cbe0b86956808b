#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GPathName;
class GString;
class NimUIBoxLayout;
class NimUIPane;

// Small steps that the configuration windows and pages share.

// A row (horizontal) or column (vertical) box with the given margin and spacing.
NimUIBoxLayout* GQXMUMakeRow(int32_t margin = 0, int32_t spacing = 5);
NimUIBoxLayout* GQXMUMakeColumn(int32_t margin = 0, int32_t spacing = 5);
// A stretchable empty area in the box, taking its share of the free room by weight.
void GQXMUAddStretch(NimUIBoxLayout* box, int32_t weight = 1);
// An empty pane of a fixed minimum size (an indent, a gap), added to the box at its own size.
NimUIPane* GQXMUAddGap(NimUIPane* superPane, NimUIBoxLayout* box, int32_t width, int32_t height);

// The number at the start of a typed text: leading blanks and a sign allowed, the rest ignored;
// 0 when the text does not begin with a number. Numbers beyond the int range are held at its ends.
int32_t GQXMUNumberOfText(const std::u16string& text);
std::u16string GQXMUDecimalText(int32_t value);

// A path's native form for a text field, and a path from a field's native text.
std::u16string GQXMUNativeText(const GPathName& path);
GPathName GQXMUPathOfText(const std::u16string& text);

// Replaces "%1" to "%9" by the arguments in order; a placeholder without argument stays.
std::u16string GQXMUFormat(const std::u16string& pattern, const std::vector<std::u16string>& arguments);

template <class T>
class GTable;
class NimUIPanePopup;

// Replaces the popup's items by the texts, the item value being the position.
void GQXMUFillPopup(NimUIPanePopup* popup, const GTable<GString>& names);
