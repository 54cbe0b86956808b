/*
 * Shows one profile popup for each of two colour categories and passes choices straight to the
 * settings model. Changes in the model come back through UpdateNow, either called directly or put
 * off by a pending flag until the next Draw. A null model is accepted throughout: the popups then
 * stay unfilled and choices are dropped.
 */
#include "monitor/config/GovSecureCMMPane.h"

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "colour/GovColorManagementCategoryModel.h"
#include "colour/GovColorManagementSettingsModel.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauSecurePopup.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
// Category 0 is the other objects and 1 the images, the reverse of the numbering in
// GovColorManagementPane. The index also picks the popup, so both uses must agree.
GovColorManagementCategoryModel* Category(GovColorManagementSettingsModel* model, int32_t category) {
  if (model == nullptr) return nullptr;
  return category == 0 ? model->GetOtherObjectsCategory() : model->GetImagesCategory();
}
}  // namespace

GovSecureCMMPane::GovSecureCMMPane(NimUIPane* superPane, uint32_t id, GovColorManagementSettingsModel* model)
    : NimUIPaneContaining(superPane, id, nullptr), GauSecureItem(true), mModel(model) {
  NimUIBoxLayout* column = GQXMUMakeColumn(0, 5);
  for (int32_t category = 0; category < 2; ++category) {
    mPopups[category] = new GauSecurePopup(this, 0);
    mPopups[category]->AddListener(this);
    column->AddPane(mPopups[category], 0, 0, 1);
  }
  GQXMUAddStretch(column);
  SetLayout(column);
  GauSecureItem::Attach(this);
  // Fills the popups at once and clears the pending flag, which starts out true.
  UpdateNow();
}

GovSecureCMMPane::~GovSecureCMMPane() {
  // Takes the popups out of the help area while the array and the pane are still intact.
  for (GauSecurePopup* popup : mPopups) GauRemoveHelpPane(popup);
}

void GovSecureCMMPane::SetHelpText(int32_t stringID) {
  for (GauSecurePopup* popup : mPopups) GauSetHelpText(popup, stringID);
}

void GovSecureCMMPane::UpdateNow() {
  mRefreshPending = false;
  for (int32_t category = 0; category < 2; ++category) {
    GovColorManagementCategoryModel* model = Category(mModel, category);
    if (model == nullptr) continue;
    GTable<GString> names;
    // Only profile kind 0 is offered here; the list, the selection and the write in
    // ListenToMessage must all use that same kind.
    model->GetProfileList(0, names);
    GQXMUFillPopup(mPopups[category], names);
    mPopups[category]->SetSelectedIndex(model->GetProfileSelection(0));
    // Images follow the other objects while one set serves all of them.
    if (category == 1) mPopups[category]->SetVisible(mModel != nullptr && !mModel->IsSameForAllObjects());
  }
}

void GovSecureCMMPane::Draw(const NimUIRect& updateRect) {
  // Reading here lets several Refresh calls between two draws cost a single pass over the model.
  if (mRefreshPending) UpdateNow();
  NimUIPaneContaining::Draw(updateRect);
}

bool GovSecureCMMPane::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                       NimSys::BroadcastParameter* parameter) {
  if (message == NimSys::FourCharCode("pvlu")) {
    NimUIPane* pane = NimUIPane::AsPane(sender);
    for (int32_t category = 0; category < 2; ++category) {
      GovColorManagementCategoryModel* model = Category(mModel, category);
      if (pane == mPopups[category] && model != nullptr)
        model->SetProfileSelection(mPopups[category]->GetSelectedIndex(), 0);
    }
  }
  // The message goes on to the base class even when a choice was stored above.
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
