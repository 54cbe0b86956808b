#include "monitor/widgets/GabCopyrightsTab.h"

#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kCopyright = 2415;
constexpr int32_t kCredits = 2416;
constexpr int32_t kMargin = 5;
constexpr int32_t kSpacing = 5;
}  // namespace

GabCopyrightsTab::GabCopyrightsTab(NimUIPane* superPane) : NimUIPaneContaining(superPane, NimUIRect{0, 0, 0, 0}) {
  auto* copyright = new NimUIPaneStaticText(this, 0, GauLocalizedString(kCopyright), 1);
  auto* credits = new NimUIPaneEditText(this, 0, true);
  credits->SetText(GauLocalizedString(kCredits));
  credits->SetReadOnly(true);
  // Puts the caret at the start, so that the credits are read from their first line.
  credits->SetCaret(0);

  auto* row = new NimUIBoxLayout(0, 0, kSpacing);
  row->AddPane(copyright, 1, 0, 1);
  auto* column = new NimUIBoxLayout(1, kMargin, kSpacing);
  column->AddLayout(row, 0);
  column->AddPane(credits, 1, 0, 0);
  SetLayout(column);
}
