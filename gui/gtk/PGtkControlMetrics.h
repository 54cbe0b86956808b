#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <string>

#include "gui/core/NimUIGeometry.h"

// What the control imps size themselves from: the text metrics of a widget's font and the
// extent of a text in it, and the texts they hand to native controls.
namespace PGtkControlMetrics {
// The height of a line of the widget's font (ascent plus descent), in pixels.
int32_t TextHeight(GtkWidget* widget);
// A one-line control around text of that height: 8 pixels more, and that again by 11/10, rounded
// to the nearest pixel, where a control wants some air.
int32_t ControlHeightForText(int32_t textHeight);
int32_t ControlHeightForTextScaled(int32_t textHeight);
// {0, 0, height, width} of the text in the widget's font: on one line for width 0; otherwise
// wrapped at word boundaries within the width (a word longer than the width is broken), and the
// width is the one given. An empty text is 0 high. Alignment 1 centres, 2 right-aligns wrapped
// lines.
NimUIRect MeasureControlText(const std::u16string& text, GtkWidget* widget, int32_t width, int32_t alignment = 0);

// The theme's minimum width (width true) or height of a widget that the function makes: GTK sizes
// only a shown widget, so one of its own, shown but never placed, tells. At least 1.
int32_t ThemeMinimum(GtkWidget* (*make)(), bool width);

// Replaces every occurrence from the left, going on after the inserted text.
std::u16string ReplaceAll(const std::u16string& text, const std::u16string& from, const std::u16string& to);
// "&" doubled so that a control that reads "&" as a mnemonic marker shows it, and back.
std::u16string EscapeAmpersands(const std::u16string& text);
std::u16string UnescapeAmpersands(const std::u16string& text);
}  // namespace PGtkControlMetrics
