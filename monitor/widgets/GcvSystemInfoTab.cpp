/*
 * Shows a copy of a system record as three label and value pairs inside a titled group. The texts
 * are set once, in the constructor, so later changes to the caller's record do not show. The value
 * panes are kept in mValues in row order for GetValueText.
 */
#include "monitor/widgets/GcvSystemInfoTab.h"

#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "gui/layout/NimUILayout.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kGroupTitle = 106521;
constexpr uint32_t kGroupID = 9;
constexpr int32_t kEmptyValue = 106513;
constexpr int32_t kSpacing = 5;
}  // namespace

GcvSystemInfoTab::GcvSystemInfoTab(NimUIPane* superPane, uint32_t paneID, const GcvSystemInfoRecord& record)
    : NimUIPaneContaining(superPane, paneID, nullptr), mRecord(record), mValues{} {
  auto* group = new NimUIPaneLabelledGroup(this, kGroupID, GauLocalizedString(kGroupTitle));
  const struct {
    int32_t label;
    // Points into mRecord, which is set before the constructor body runs, rather than at the
    // caller's record.
    const GString* value;
  } rows[] = {{106522, &mRecord.mLogonName}, {106524, &mRecord.mNetworkName}, {106526, &mRecord.mEthernetAddress}};
  auto* grid = new NimUIGridLayout(2, 3, kSpacing, kSpacing);
  grid->SetColumnWeight(0, 1);
  grid->SetColumnWeight(1, 2);
  // Labels and values take turns: row 0 gets 10 and 11, row 2 gets 14 and 15.
  uint32_t id = 10;
  for (int32_t row = 0; row < 3; ++row) {
    auto* label = new NimUIPaneStaticText(group, id++, GauLocalizedString(rows[row].label), 0);
    const std::u16string value =
        rows[row].value->IsEmpty() ? GauLocalizedString(kEmptyValue) : GStringToWString(*rows[row].value);
    mValues[row] = new NimUIPaneStaticText(group, id++, value, 0);
    grid->AddPane(0, row, label, NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
    grid->AddPane(1, row, mValues[row], NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
  }
  group->SetLayout(grid);
  auto* column = new NimUIBoxLayout(1, 0, kSpacing);
  column->AddPane(group, 0, 0, 0);
  SetLayout(column);
}
