#pragma once

#include <gtk/gtk.h>

#include <string>

class NimUIPane;
class PGtkPaneImp;

// A control a user reaches with the keyboard has a name for assistive technologies. A field or a
// choice without one of its own takes the words that stand for it on the screen, as a label tied
// to it would give them: the text just before it on its row, else the text (or the title of the
// choice it belongs to) right above it; a check box or radio button without a title of its own
// takes the text just after it. The label becomes the control's labelling relation too.
namespace PGtkAccessibleNames {
void NameFromNearbyText(PGtkPaneImp* imp);
// The words that stand for the pane as a label tied to it would give them (the text just before it
// on its row, else right above it, else the title of the group it stands in), looked for beside
// the pane and then beside the panes that hold it; empty when none is near.
std::u16string WordsBefore(NimUIPane* pane);
// Names the widget and the focusable widgets inside it that have no name (the text area of a
// scrolled field is where the keyboard lands, not its frame), labelled by the label when one is
// given.
void NameWithInner(GtkWidget* widget, const std::string& name, GtkWidget* label = nullptr);
}  // namespace PGtkAccessibleNames
