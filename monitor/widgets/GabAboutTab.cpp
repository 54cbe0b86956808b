#include "monitor/widgets/GabAboutTab.h"

#include "base/string/GString.h"
#include "base/system/GVersionInfo.h"
#include "gui/control/NimUIPaneHyperlink.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "monitor/widgets/GauLayoutHelpers.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
// These numbers are entries in GabStringTableInit; renumber both sides together.
constexpr int32_t kProductLabel = 250;
constexpr int32_t kMailText = 251;
constexpr int32_t kMailTarget = 252;
constexpr int32_t kWebText = 253;
constexpr int32_t kWebTarget = 254;
constexpr int32_t kFirstAddress = 255;
constexpr int32_t kPhoneLabels = 256;
constexpr int32_t kFirstNumbers = 257;
constexpr int32_t kSecondAddress = 258;
constexpr int32_t kSecondNumbers = 259;
constexpr int32_t kCopyright = 260;
constexpr int32_t kMargin = 5;
constexpr int32_t kSpacing = 5;
constexpr int32_t kSunken = 1;

// Wrapping needs a width to break the lines at, so the frame gets one at once; the height starts
// at 0.
NimUIPaneStaticText* WrappedText(NimUIPane* superPane, int32_t stringID, int32_t width) {
  auto* text = new NimUIPaneStaticText(superPane, 0, GauLocalizedString(stringID), 0);
  text->SetWordWrap(true);
  text->ResizeFrameTo(width, 0);
  return text;
}

// Without version information both parts stay empty and the result is a single space; with "Abc"
// and "1.2" it is "Abc 1.2".
std::u16string ProductAndVersion() {
  GString product;
  GString version;
  if (GVersionInfo* info = GVersionInfo::Get()) {
    info->GetApplicationName(product);
    info->GetVersionText(version);
  }
  return GStringToWString(product) + u" " + GStringToWString(version);
}
}  // namespace

GabAboutTab::GabAboutTab(NimUIPane* superPane) : NimUIPaneContaining(superPane, NimUIRect{0, 0, 0, 0}) {
  // The product line and the links each sit in a sunken frame.
  auto* productRow = new NimUIPaneContaining(this, NimUIRect{0, 0, 0, 0});
  productRow->SetBorderStyle(kSunken);
  auto* productBox = new NimUIBoxLayout(0, kMargin, kSpacing);
  productBox->AddPane(new NimUIPaneStaticText(productRow, 0, GauLocalizedString(kProductLabel), 0), 0, 0, 1);
  productBox->AddPane(new NimUIPaneStaticText(productRow, 0, ProductAndVersion(), 0), 1, 0, 1);
  productRow->SetLayout(productBox);

  auto* links = new NimUIPaneContaining(this, NimUIRect{0, 0, 0, 0});
  links->SetBorderStyle(kSunken);
  auto* linkBox = new NimUIBoxLayout(1, kMargin, kSpacing);
  // A link takes the text to show first and its target second, so texts 251 and 252 belong
  // together, as do 253 and 254.
  linkBox->AddPane(new NimUIPaneHyperlink(links, 0, GauLocalizedString(kMailText), GauLocalizedString(kMailTarget)), 0,
                   1, 0);
  linkBox->AddPane(new NimUIPaneHyperlink(links, 0, GauLocalizedString(kWebText), GauLocalizedString(kWebTarget)), 0, 1,
                   0);
  links->SetLayout(linkBox);

  // Each address with its numbers below it, the labels "T:" and "F:" beside the numbers. A number
  // is never broken over two lines: the numbers and their labels take the width they need.
  auto* grid = new NimUIGridLayout(2, 2, 0, kSpacing);
  // Each width is given twice, to the text and to its grid field; change the two together.
  GauAddFieldToGrid(grid, 0, 0, WrappedText(this, kFirstAddress, 160), 160, 0);
  GauAddFieldToGrid(grid, 1, 0, WrappedText(this, kSecondAddress, 190), 190, 0);
  // Row 1 of the grid, below the addresses: column 0 gets text 257, column 1 gets text 259.
  const struct {
    int32_t column;
    int32_t numbers;
  } numberRows[] = {{0, kFirstNumbers}, {1, kSecondNumbers}};
  for (const auto& row : numberRows) {
    auto* numbers = new NimUIBoxLayout(0, 0, kSpacing);
    // Both columns use the same two-line label text, which pairs with the numbers only by line
    // order: "T:" stands beside the first number, "F:" beside the second.
    auto* labels = new NimUIPaneStaticText(this, 0, GauLocalizedString(kPhoneLabels), 0);
    auto* values = new NimUIPaneStaticText(this, 0, GauLocalizedString(row.numbers), 0);
    numbers->AddPane(labels, 0, NimUILayout::kAlignFill, 0);
    numbers->AddPane(values, 0, NimUILayout::kAlignFill, 0);
    grid->SetCell(row.column, 1, numbers);
  }

  auto* copyright = new NimUIPaneStaticText(this, 0, GauLocalizedString(kCopyright), 1);

  auto* column = new NimUIBoxLayout(1, kMargin, kSpacing);
  column->AddPane(productRow, 0, 0, 0);
  column->AddPane(links, 0, 0, 0);
  column->AddLayout(grid, 1);
  column->AddPane(copyright, 0, 0, 0);
  SetLayout(column);
}
