/*
 * Puts one check box in each cell of a list column and carries its state between the list and the
 * renderer's owner. CreateCellPane builds a box and listens to it, UpdateCellPane ties it to the
 * label read from the column model, and ShowState asks the owner's query how to draw it. A click
 * comes back through ListenToMessage, which finds the label by the sending box and calls the click
 * handler. The link between both directions is mLabels, whose keys are plain pointers that can
 * outlive their boxes, so the listener's broadcaster list decides which of them may still be used.
 */
#include "monitor/config/CheckboxRenderer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUILayout.h"
#include "gui/model/NimUIStringModel.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
// The number at the start of the text; -1 when there is none.
int32_t LabelOf(NimUIModel* model) {
  // A null model and a model that is not a string model both end up as null here, and so count as
  // having no label.
  auto* text = dynamic_cast<NimUIStringModel*>(model);
  if (text == nullptr) return -1;
  const std::u16string value = text->GetString();
  int32_t label = -1;
  for (char16_t c : value) {
    if (c < u'0' || c > u'9') break;
    // The first digit replaces the -1, later ones shift the number left: "42 a" gives 4, then 42,
    // and stops at the blank. "-5" stops at once and stays -1, so a label is never read from a
    // signed text.
    label = (label < 0 ? 0 : label * 10) + (c - u'0');
  }
  return label;
}
}  // namespace

CheckboxRenderer::CheckboxRenderer(StateQuery state, ClickHandler clicked)
    : mState(std::move(state)), mClicked(std::move(clicked)) {}

NimUIPane* CheckboxRenderer::CreateCellPane(NimUIPane* parent) {
  // This has to come before the new box is made. The new box may get the address of a deleted one,
  // and once it is listened to, a leftover entry at that address would pass as alive and give the
  // box the old row's label.
  ForgetGoneBoxes();
  auto* cell = new NimUIPaneContaining(parent, 0, nullptr);
  auto* box = new NimUIPaneCheckBox(cell, 0, std::u16string());
  auto* layout = new NimUIBorderLayout(0, 0);
  layout->SetCenterPane(box, NimUILayout::kAlignCentreMinimum, NimUILayout::kAlignCentreMinimum);
  cell->SetLayout(layout);
  // Besides delivering the clicks, this puts the box into the broadcaster list that FindBox and
  // ForgetGoneBoxes take as proof that a box still exists.
  box->AddListener(this);
  return cell;
}

void CheckboxRenderer::UpdateCellPane(NimUIPane* cell, NimUIModel* columnModel, const NimUICellState&) {
  // The check box is the first and only sub-pane that CreateCellPane gives a cell; a cell built
  // differently is left alone.
  auto* box = cell != nullptr ? dynamic_cast<NimUIPaneCheckBox*>(cell->GetSubPane(0)) : nullptr;
  if (box == nullptr) return;
  const int32_t label = LabelOf(columnModel);
  if (label < 0) {
    // A cell can be drawn again for a row without a number. Dropping the entry keeps Refresh,
    // FindBox and clicks from using the label of the row it showed before.
    mLabels.erase(box);
    box->SetChecked(0);
    box->Disable();
    return;
  }
  mLabels[box] = label;
  ShowState(box, label);
}

void CheckboxRenderer::ShowState(NimUIPaneCheckBox* box, int32_t label) {
  bool checked = false;
  bool enabled = false;
  // Both flags start as false, so without a query, or with one that leaves them untouched, the box
  // is shown off and disabled.
  if (mState) mState(label, &checked, &enabled);
  box->SetChecked(checked ? 1 : 0);
  box->SetEnabled(enabled);
}

void CheckboxRenderer::Refresh() {
  // ShowState calls into each box, so entries of deleted boxes must be gone before the loop
  // starts.
  ForgetGoneBoxes();
  for (const auto& entry : mLabels) ShowState(entry.first, entry.second);
}

NimUIPaneCheckBox* CheckboxRenderer::FindBox(int32_t label) const {
  const std::vector<NimSys::Broadcaster*>& live = GetBroadcasters();
  for (const auto& entry : mLabels) {
    // Being const, this method can't drop stale entries and tests each one instead. The cast gives
    // the address as a Broadcaster, which is the form the list holds and may differ from the
    // address of the box itself.
    const bool alive =
        std::find(live.begin(), live.end(), static_cast<NimSys::Broadcaster*>(entry.first)) != live.end();
    if (alive && entry.second == label) return entry.first;
  }
  return nullptr;
}

void CheckboxRenderer::ForgetGoneBoxes() {
  const std::vector<NimSys::Broadcaster*>& live = GetBroadcasters();
  for (auto entry = mLabels.begin(); entry != mLabels.end();) {
    const bool alive =
        std::find(live.begin(), live.end(), static_cast<NimSys::Broadcaster*>(entry->first)) != live.end();
    // Erasing makes the current iterator invalid, so the loop goes on from the one that erase
    // returns and has no step of its own in its header.
    entry = alive ? std::next(entry) : mLabels.erase(entry);
  }
}

bool CheckboxRenderer::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter*) {
  if (message != NimSys::FourCharCode("phit")) return true;
  for (const auto& entry : mLabels) {
    // Only addresses are compared until one matches, so an entry of a deleted box is passed over
    // without being touched. A box that shows no row has no entry, and its click reaches no
    // handler.
    if (static_cast<NimSys::Broadcaster*>(entry.first) != sender) continue;
    // The owner may redraw the boxes, which may change this map.
    const int32_t label = entry.second;
    const bool checked = entry.first->IsChecked();
    if (mClicked) mClicked(label, checked);
    // After the handler has run, the entry may be erased and the iterator invalid, so the loop
    // must end here and not step on.
    break;
  }
  return true;
}
