/*
 * Keeps a titled frame the size of its box, and reports how far content must stay inside it.
 * Create must succeed before SetText has any effect, since both the label and the stored title
 * depend on the frame.
 */
#include "gui/gtk/controls/PGtkPaneLabelledGroupImp.h"

#include "gui/gtk/PGtkPaneBox.h"
#include "gui/gtk/PGtkControlMetrics.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/controls/PGtkControlSupport.h"

void PGtkPaneLabelledGroupImp::Create(NimUIPane* superPane, const NimUIRect& rect) {
  if (!CreateBox(superPane, rect)) return;
  mFrame = gtk_frame_new(nullptr);
  // The first child of the box is drawn first, under every sub-pane placed later.
  PGtkPaneBoxPlace(GetWidget(), mFrame, 0, 0, rect.Width(), rect.Height());
  gtk_widget_show(mFrame);
  SetCaptureMouse(true);
}

void PGtkPaneLabelledGroupImp::SetText(const std::u16string& text) {
  if (mFrame == nullptr) return;
  mTitle = text;
  // Null removes the label altogether, where an empty string would leave an empty label widget.
  gtk_frame_set_label(GTK_FRAME(mFrame), text.empty() ? nullptr : PGtkText::ToUtf8(text).c_str());
}

void PGtkPaneLabelledGroupImp::SetBounds(const NimUIRect& rect) {
  PGtkPaneImp::SetBounds(rect);
  // Coordinates are relative to the box, so the frame stays at 0, 0.
  if (mFrame != nullptr) PGtkPaneBoxPlace(GetWidget(), mFrame, 0, 0, rect.Width(), rect.Height());
}

void PGtkPaneLabelledGroupImp::GetContentInsets(NimUIRect* insets) const {
  const int32_t line = PGtkControlMetrics::MeasureControlText(u"Test String", GetWidget(), 0).Height();
  // With a 17-pixel line, 11 untitled and 20 titled.
  const int32_t top = mTitle.empty() ? line / 2 + 3 : line + 3;
  *insets = NimUIRect{top, 3, 3, 3};
}

void PGtkPaneLabelledGroupImp::SetEnabled(bool enabled) {
  if (mFrame != nullptr) gtk_widget_set_sensitive(mFrame, enabled);
  PGtkPaneImp::SetEnabled(enabled);
}
