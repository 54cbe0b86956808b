/*
 * Checks which of the GTK theme's named colours a pane gets for its background and text, depending
 * on the look of the theme object and on the pane's selected and enabled flags. One row pane is
 * taken through the flag combinations under the list look, and its last state is then reused for
 * the dialog and document looks.
 */
#include <gtest/gtest.h>

#include "gui/gtk/PGtkThemeImp.h"
#include "gui/gtk/testing/PGtkTestFixture.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/theme/NimUIHiliteState.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
class PGtkThemeImpTest : public PGtkTestFixture {};

// Constant references let a getter's result be passed directly, which taking its address in the
// call would not allow.
bool Same(const GdkRGBA& a, const GdkRGBA& b) { return gdk_rgba_equal(&a, &b); }

TEST_F(PGtkThemeImpTest, AListShowsASelectedRowInTheSelectionColourOnlyWhileEnabled) {
  auto* window = new NimUIWindow(0, FourCharCode("them"));
  auto* row = new NimUIPaneContaining(window->GetRootPane(), NimUIRect{0, 0, 20, 100});
  PGtkThemeImp list(nullptr, PGtkThemeImp::Look::kList);
  const GdkRGBA selection = PGtkThemeImp::NamedColor("theme_selected_bg_color");
  const GdkRGBA face = PGtkThemeImp::NamedColor("theme_bg_color");
  const GdkRGBA base = PGtkThemeImp::NamedColor("theme_base_color");
  const GdkRGBA selectedText = PGtkThemeImp::NamedColor("theme_selected_fg_color");
  const GdkRGBA text = PGtkThemeImp::NamedColor("theme_fg_color");

  row->SetHiliteState(NimUIHiliteState(NimUIHiliteState::kSelected | NimUIHiliteState::kEnabled));
  EXPECT_TRUE(Same(selection, list.GetBackgroundColor(row)));
  EXPECT_TRUE(Same(selectedText, list.GetTextColor(row)));
  // Losing the enabled flag changes only the background, from the selection colour to the face
  // colour; the text keeps its selected colour.
  row->SetHiliteState(NimUIHiliteState(NimUIHiliteState::kSelected));
  EXPECT_TRUE(Same(face, list.GetBackgroundColor(row)));
  EXPECT_TRUE(Same(selectedText, list.GetTextColor(row)));
  row->SetHiliteState(NimUIHiliteState(NimUIHiliteState::kEnabled));
  EXPECT_TRUE(Same(base, list.GetBackgroundColor(row)));
  EXPECT_TRUE(Same(text, list.GetTextColor(row)));

  PGtkThemeImp dialog(nullptr, PGtkThemeImp::Look::kDialog);
  PGtkThemeImp document(nullptr, PGtkThemeImp::Look::kDocument);
  // The row is still enabled and unselected here, so the looks differ by their plain background
  // alone.
  EXPECT_TRUE(Same(face, dialog.GetBackgroundColor(row)));
  EXPECT_TRUE(Same(base, document.GetBackgroundColor(row)));
  EXPECT_EQ(17, list.GetMetric(3));
}
}  // namespace
